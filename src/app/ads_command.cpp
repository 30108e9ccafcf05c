/*
 * Adds the "ads serve" command, which checks its arguments, starts a local file server and blocks
 * until that server ends. Exit code 2 means the port or folder was refused before starting, 1 that
 * the server threw, and 0 a normal end.
 */
#include "app/ads_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include <fmt/format.h>

#include <filesystem>
#include "platform/net/local_file_server.h"

namespace offroad {
namespace {

struct ServeOptions {
  std::string folder;
  int port = 8770;
};

// Request paths come from the network: print them with anything unprintable escaped, so a
// request cannot write to the terminal.
std::string printable(std::string_view text) {
  // Input beyond 200 bytes is cut, so one request cannot flood the console. Bytes are read as
  // unsigned, so values from 0x80 up fail the range test and are escaped. The backslash is escaped
  // too, which keeps the output unambiguous: a newline prints as \x0a and a real backslash as
  // \x5c.
  std::string out;
  for (unsigned char c : text.substr(0, 200)) {
    if (c >= 0x20 && c < 0x7f && c != '\\')
      out += static_cast<char>(c);
    else
      out += fmt::format("\\x{:02x}", c);
  }
  return out;
}

int run_serve(const ServeOptions& options) {
  if (options.port < 1 || options.port > 65535) {
    fmt::print(stderr, "ads serve: --port must be 1 to 65535\n");
    return 2;
  }
  // Opened only to prove that the file exists and can be read, so a wrong folder is reported
  // before a port is taken.
  std::FILE* list = std::fopen((std::filesystem::path(options.folder) / "inventory.json").c_str(), "rb");
  if (!list) {
    fmt::print(stderr, "ads serve: {} has no inventory.json (python3 tools/adgen/adgen.py writes one)\n", options.folder);
    return 2;
  }
  std::fclose(list);
  try {
    LocalFileServerSettings settings;
    settings.root = options.folder;
    settings.port = options.port;
    settings.on_request = [](std::string_view method, std::string_view path, int status) {
      fmt::print("{} {} {}\n", printable(method), printable(path), status);
      // Flushed per request so that lines show up at once even when the output goes to a pipe or a
      // file.
      std::fflush(stdout);
    };
    LocalFileServer server(settings);
    fmt::print("Serving the ads of {} at {} (loopback only; Ctrl+C stops)\n", options.folder, server.url(""));
    fmt::print("Play against it with --set ads.network.server_url={}\n", server.url(""));
    std::fflush(stdout);
    server.wait();
  } catch (const std::exception& e) {
    fmt::print(stderr, "ads serve: {}\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

void add_ads_command(CLI::App& app, int& exit_code) {
  CLI::App* ads = app.add_subcommand("ads", "The local ad network: serve its creatives");
  ads->require_subcommand(1);
  // Shared ownership, because parsing fills these options and the callback reads them after this
  // function has returned. exit_code is captured by reference and must outlive the parse as well.
  auto serve = std::make_shared<ServeOptions>();
  CLI::App* serve_command = ads->add_subcommand("serve", "Serve a folder of ad creatives over http on 127.0.0.1");
  serve_command->add_option("DIR", serve->folder, "Folder with inventory.json and its pictures (assets/ads)")->required();
  serve_command->add_option("--port", serve->port, "Port on 127.0.0.1 (default 8770)");
  serve_command->callback([serve, &exit_code] { exit_code = run_serve(*serve); });
}

}  // namespace offroad
