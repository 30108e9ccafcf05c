#include "app/config_command.h"

#include <chrono>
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

bool read_all(const std::string& path, std::string& out) {
  if (path == "-") {
    out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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
bool read_pass_phrase(const std::string& path, std::string& pass) {
  if (!read_all(path, pass)) return false;
  auto end = pass.find_first_of("\r\n");
  if (end != std::string::npos) pass.resize(end);
  return true;
}

int run_cipher(const CipherOptions& options, bool encrypt) {
  std::string pass;
  if (!read_pass_phrase(options.pass_file, pass)) {
    fmt::print(stderr, "config: cannot read the pass file {}\n", options.pass_file);
    return 2;
  }
  if (pass.empty()) {
    fmt::print(stderr, "config: the pass file {} is empty\n", options.pass_file);
    return 2;
  }
  std::string input;
  if (!read_all(options.input, input)) {
    fmt::print(stderr, "config: cannot read {}\n", options.input);
    return 2;
  }

  std::string result;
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
