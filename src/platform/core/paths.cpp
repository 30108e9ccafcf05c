#include "platform/core/paths.h"

#include <cstdlib>

namespace offroad {

std::filesystem::path default_persistent_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "offroad";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "offroad";
  return std::filesystem::path("offroad-data");
}

std::filesystem::path default_shipped_data_dir() {
  if (const char* assets = std::getenv("OFFROAD_ASSETS"); assets && *assets)
    return std::filesystem::path(assets);
#ifdef OFFROAD_ASSETS_DIR
  return std::filesystem::path(OFFROAD_ASSETS_DIR);
#else
  return std::filesystem::path("assets");
#endif
}

}  // namespace offroad
