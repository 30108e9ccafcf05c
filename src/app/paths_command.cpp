/*
 * Resolves the shipped, config and data folders and prints the files the game keeps under them.
 * add_paths_command only registers options and a callback; print_paths runs later, when the
 * command line is parsed and the subcommand was chosen. The parsed folders reach it through a
 * shared argument struct.
 */
#include "app/paths_command.h"

#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/core/paths.h"

namespace offroad {

namespace {

struct PathsArguments {
  std::string data_dir;
  std::string assets_dir;
};

void print_paths(const PathsArguments& arguments, std::ostream& out) {
  // An option left out arrives as an empty string, which selects the default folder; --data-dir
  // /tmp/a gives /tmp/a/prefs.db below.
  const std::filesystem::path data = arguments.data_dir.empty() ? default_persistent_data_dir() : std::filesystem::path(arguments.data_dir);
  const std::filesystem::path assets = arguments.assets_dir.empty() ? default_shipped_data_dir() : std::filesystem::path(arguments.assets_dir);
  const std::filesystem::path config = default_config_dir();
  out << fmt::format("shipped data: {}\n", assets.string());
  out << fmt::format("shipped settings: {}\n", (assets / "settings.json").string());
  // An empty config path is shown as a dash, where joining it would print a bare relative
  // settings.json.
  out << fmt::format("settings overrides: {}\n", config.empty() ? std::string("-") : (config / "settings.json").string());
  out << fmt::format("data folder: {}\n", data.string());
  out << fmt::format("data folder settings: {}\n", (data / "settings.json").string());
  out << fmt::format("saved progress: {}\n", (data / "prefs.db").string());
  out << fmt::format("analytics events: {}\n", (data / "analytics.db").string());
  out << fmt::format("exception log: {}\n", (data / "CurrentSessionException.txt").string());
}

}  // namespace

void add_paths_command(CLI::App& app, int& exit_code) { add_paths_command(app, exit_code, std::cout); }

void add_paths_command(CLI::App& app, int& exit_code, std::ostream& out) {
  // Held by shared_ptr and copied into the callback, because parsing fills and reads it after this
  // function has returned.
  auto arguments = std::make_shared<PathsArguments>();
  CLI::App* paths = app.add_subcommand("paths", "Show where the game finds its data and keeps the player's files");
  paths->add_option("--data-dir", arguments->data_dir, "Data folder (default: $XDG_DATA_HOME/offroad)");
  paths->add_option("--assets", arguments->assets_dir, "Shipped data folder (default: found from the executable)");
  paths->callback([arguments, &exit_code, &out] {
    print_paths(*arguments, out);
    exit_code = 0;
  });
}

}  // namespace offroad
