#pragma once
// The "levelcheck" subcommand: drives levels of the drive scenes with the autopilot,
// headless, and prints each level's time against its countdown.
//
//   offroad levelcheck [--mode 1|2] [--level N] [--vehicle I] [--assets DIR]
//
// Without --mode both scenes are checked (mode 1: levels 0-20 of "StuntMode"; mode 2: levels
// 0-19 of "Offroad", which share its ten layouts and nine countdown entries). The exit
// status is 0 when every checked level was completed in time, 1 otherwise.
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace offroad {

struct LevelCheckOptions {
  int vehicle = 0;                                  // "SelectedPlayerCarIndex"
  std::optional<std::filesystem::path> assets_dir;  // default: the shipped assets
  float intro_seconds = 5.5f;                       // waited before the engine is started
  bool trace = false;                               // print the vehicle once a second (tuning)
};

struct LevelCheckResult {
  int mode = 0;
  int level = 0;
  std::string name;        // the level's objective-set name
  float used = 0;          // countdown seconds used when the last checkpoint was passed
  float countdown = 0;     // the level's countdown
  int checkpoints = 0;     // passed / of
  int checkpoint_count = 0;
  int bonus = 0;           // "GamePlayBonus" at the end
  bool completed = false;
  std::string note;        // why not, when not
};

// Plays one level headless from scene load to the finish or the time-out.
LevelCheckResult check_level(int mode, int level, const LevelCheckOptions& options = {});

void add_levelcheck_command(CLI::App& app, int& exit_code);

}  // namespace offroad
