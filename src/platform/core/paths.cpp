/*
 * Works out the default folders for saved data, settings and shipped assets. Each function tries
 * its candidates in order and returns the first that applies, with environment variables ahead of
 * built-in places. Nothing is created or cached, so a changed environment shows in the next call.
 */
#include "platform/core/paths.h"

#include <cstdlib>
#include <system_error>

namespace offroad {

namespace {

// A variable that is set but empty counts as unset, so callers need only test for an empty path.
std::filesystem::path from_environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// A folder holds the game's shipped data when its settings file is there.
bool holds_shipped_data(const std::filesystem::path& folder) {
  // The error_code overload turns a file system error into false instead of an exception, so the
  // search moves on.
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder / "settings.json", ec);
}

}  // namespace

std::filesystem::path default_persistent_data_dir() {
  if (auto xdg = from_environment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "offroad";
  if (auto home = from_environment("HOME"); !home.empty()) return home / ".local" / "share" / "offroad";
  // This relative path depends on the working directory of the process.
  return std::filesystem::path("offroad-data");
}

std::filesystem::path default_config_dir() {
  if (auto xdg = from_environment("XDG_CONFIG_HOME"); !xdg.empty()) return xdg / "offroad";
  if (auto home = from_environment("HOME"); !home.empty()) return home / ".config" / "offroad";
  return {};
}

std::filesystem::path executable_dir() {
  std::error_code ec;
  // On Linux this link names the running binary itself, whatever the working directory or the way
  // it was started.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path default_shipped_data_dir() {
  // An explicit setting is taken as it is, without looking for settings.json in it.
  if (auto assets = from_environment("OFFROAD_ASSETS"); !assets.empty()) return assets;
  // An installed game: <prefix>/bin/offroad beside <prefix>/share/offroad.
  if (auto bin = executable_dir(); !bin.empty()) {
    // For a binary in /usr/bin, the parent is /usr and the candidate /usr/share/offroad.
    if (auto installed = bin.parent_path() / "share" / "offroad"; holds_shipped_data(installed)) return installed;
    if (auto beside = bin / "assets"; holds_shipped_data(beside)) return beside;
  }
#ifdef OFFROAD_ASSETS_DIR
  // A build folder: the source tree it was configured from.
  return std::filesystem::path(OFFROAD_ASSETS_DIR);
#else
  return std::filesystem::path("assets");
#endif
}

}  // namespace offroad
