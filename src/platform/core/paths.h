#pragma once
// Where the game keeps its files.
#include <filesystem>

namespace offroad {

// The persistent data folder when none is given: $XDG_DATA_HOME/offroad, else
// ~/.local/share/offroad, else ./offroad-data. Not created here.
std::filesystem::path default_persistent_data_dir();

// The player's settings folder (settings.json overrides there): $XDG_CONFIG_HOME/offroad,
// else ~/.config/offroad; empty when neither can be known. Not created here.
std::filesystem::path default_config_dir();

// The folder of the running executable (empty when the system does not say).
std::filesystem::path executable_dir();

// The shipped data folder (assets/): $OFFROAD_ASSETS when set; else found from the
// executable's own place (an installed game's <prefix>/share/offroad, or an assets folder
// beside it); else the source tree's assets folder the build was configured with.
std::filesystem::path default_shipped_data_dir();

}  // namespace offroad
