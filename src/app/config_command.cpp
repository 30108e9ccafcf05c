#include "app/config_command.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/net/local_file_server.h"
#include "platform/xml/xml.h"
#include "remoteconfig/string_cipher.h"

namespace offroad {
namespace {

struct CipherOptions {
  std::string pass_file;
  std::string input;
  std::string output;
};

struct ServeOptions {
  std::string folder;
  int port = 8765;
  int delay_ms = 0;
};

// The largest document or pass file the commands read: remote configuration documents are
// a few kilobytes, so anything near this is the wrong file.
constexpr std::size_t max_document_bytes = 4 * 1024 * 1024;
constexpr std::size_t max_pass_file_bytes = 64 * 1024;

// Reads a whole file (or standard input for "-"), at most `limit` bytes. False with `error`
// set (a sentence for the user) when it is a folder, cannot be read, or is larger.
bool read_all(const std::string& path, std::size_t limit, std::string& out, std::string& error) {
  std::FILE* file = stdin;
  if (path != "-") {
    std::error_code status_error;
    if (std::filesystem::is_directory(path, status_error)) {
      error = fmt::format("{} is a folder, not a file", path);
      return false;
    }
    file = std::fopen(path.c_str(), "rb");
    if (!file) {
      error = fmt::format("cannot read {}: {}", path, std::strerror(errno));
      return false;
    }
  }
  out.clear();
  char buffer[64 * 1024];
  bool ok = true;
  while (ok) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    if (out.size() + n > limit) {
      error = fmt::format("{} is larger than {} bytes", path == "-" ? "the standard input" : path, limit);
      ok = false;
    } else {
      out.append(buffer, n);
    }
    if (n < sizeof buffer) {
      if (ok && std::ferror(file)) {
        error = fmt::format("cannot read {}: {}", path == "-" ? "the standard input" : path, std::strerror(errno));
        ok = false;
      }
      break;
    }
  }
  if (file != stdin) std::fclose(file);
  return ok;
}

bool write_all(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text;
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// The pass phrase is the file's first line (a final line break is not part of it). It is
// kept in a file, not on the command line, so it stays out of shell history and process
// lists; it is never printed.
bool read_pass_phrase(const std::string& path, std::string& pass, std::string& error) {
  if (!read_all(path, max_pass_file_bytes, pass, error)) return false;
  auto end = pass.find_first_of("\r\n");
  if (end != std::string::npos) pass.resize(end);
  return true;
}

// Exit status: 0 done, 1 the document does not decipher, 2 an input or output error.
int run_cipher(const CipherOptions& options, bool encrypt) {
  std::string pass, error;
  if (!read_pass_phrase(options.pass_file, pass, error)) {
    fmt::print(stderr, "config: the pass file: {}\n", error);
    return 2;
  }
  if (pass.empty()) {
    fmt::print(stderr, "config: the pass file {} is empty\n", options.pass_file);
    return 2;
  }
  if (options.input == "-" && options.pass_file == "-") {
    fmt::print(stderr, "config: the pass file and the input cannot both be the standard input\n");
    return 2;
  }
  std::string input;
  if (!read_all(options.input, max_document_bytes, input, error)) {
    fmt::print(stderr, "config: {}\n", error);
    return 2;
  }

  std::string result;
  try {
    if (encrypt) {
      try {
        parse_xml(input);
      } catch (const XmlParseError& e) {
        // The game would refuse this document; say so, but the file may be meant for a test.
        fmt::print(stderr, "config: warning: {} is not a document the game can read: {}\n", options.input, e.what());
      }
      result = StringCipher::Encrypt(input, pass);
    } else {
      result = StringCipher::Decrypt(input, pass);
      if (result.empty()) {
        fmt::print(stderr, "config: {} does not decipher (wrong pass phrase or damaged document)\n", options.input);
        return 1;
      }
    }
  } catch (const std::exception& e) {
    fmt::print(stderr, "config: {} could not be {}: {}\n", options.input, encrypt ? "enciphered" : "deciphered", e.what());
    return 1;
  }
  if (!write_all(options.output, result)) {
    fmt::print(stderr, "config: cannot write {}\n", options.output);
    return 2;
  }
  return 0;
}

int run_serve(const ServeOptions& options) {
  if (options.port < 1 || options.port > 65535) {
    fmt::print(stderr, "config serve: --port must be 1 to 65535\n");
    return 2;
  }
  try {
    LocalFileServerSettings settings;
    settings.root = options.folder;
    settings.port = options.port;
    settings.response_delay = std::chrono::milliseconds(std::max(0, options.delay_ms));
    settings.on_request = [](std::string_view method, std::string_view path, int status) {
      fmt::print("{} {} {}\n", method, path, status);
      std::fflush(stdout);
    };
    LocalFileServer server(settings);
    fmt::print("Serving {} at {} (loopback only; Ctrl+C stops)\n", options.folder, server.url(""));
    std::fflush(stdout);
    server.wait();
  } catch (const std::exception& e) {
    fmt::print(stderr, "config serve: {}\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

void add_config_command(CLI::App& app, int& exit_code) {
  CLI::App* config = app.add_subcommand("config", "Remote configuration documents: encipher, decipher, serve");
  config->require_subcommand(1);

  // Owned by the callbacks, which live as long as the app.
  auto encrypt = std::make_shared<CipherOptions>();
  auto decrypt = std::make_shared<CipherOptions>();
  auto serve = std::make_shared<ServeOptions>();

  auto add_cipher = [&](const char* name, const char* description, std::shared_ptr<CipherOptions> options, bool enc) {
    CLI::App* command = config->add_subcommand(name, description);
    command->add_option("--pass-file", options->pass_file, "File whose first line is the pass phrase")->required();
    command->add_option("IN", options->input, "Input file (- for standard input)")->required();
    command->add_option("OUT", options->output, "Output file (- for standard output)")->required();
    command->callback([options, enc, &exit_code] { exit_code = run_cipher(*options, enc); });
  };
  add_cipher("encrypt", "Encipher an XML document with the pass phrase", encrypt, true);
  add_cipher("decrypt", "Decipher a document back to XML", decrypt, false);

  CLI::App* serve_command = config->add_subcommand("serve", "Serve a folder over http on 127.0.0.1 for local testing");
  serve_command->add_option("DIR", serve->folder, "Folder of documents and pictures")->required();
  serve_command->add_option("--port", serve->port, "Port on 127.0.0.1 (default 8765)");
  serve_command->add_option("--delay-ms", serve->delay_ms, "Hold every response this long (slow networks)");
  serve_command->callback([serve, &exit_code] { exit_code = run_serve(*serve); });
}

}  // namespace offroad
