#pragma once
// Where the game keeps its files.
#include <filesystem>

namespace offroad {

// The persistent data folder when none is given: $XDG_DATA_HOME/offroad, else
// ~/.local/share/offroad, else ./offroad-data. Not created here.
std::filesystem::path default_persistent_data_dir();

// The shipped data folder (assets/): $OFFROAD_ASSETS when set, else the source tree's
// assets folder the build was configured with.
std::filesystem::path default_shipped_data_dir();

}  // namespace offroad
