#pragma once
// The "levelcheck" subcommand: drives levels of the drive scenes with the autopilot,
// headless, and prints each level's time against its countdown.
//
//   offroad levelcheck [--mode 1|2|3] [--level N] [--vehicle I] [--assets DIR] [--require-band]
//
// Without --mode all drive scenes are checked (mode 1: levels 0-20 of "StuntMode"; mode 2: levels
// 0-19 of "Offroad", which share its ten layouts and nine countdown entries; mode 3: the night
// scene's one course). Each line also gives the share of the countdown used (40-70 % is the
// aim; others are flagged "too easy" or "too tight" and listed at the end) and the seconds
// spent airborne. The exit status is 0 when every checked level was completed in time (and,
// with --require-band, inside the band), 1 otherwise.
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
  float airborne = 0;      // seconds the vehicle spent with no wheel on the ground
  bool completed = false;
  std::string note;        // why not, when not
};

// The share of the countdown a level should take the autopilot: enough that a player who
// misses a checkpoint or rolls over has to hurry, not so much that a clean run is a gamble.
constexpr float kLevelShareLow = 0.40f;
constexpr float kLevelShareHigh = 0.70f;

inline float countdown_share(const LevelCheckResult& r) { return r.countdown > 0 ? r.used / r.countdown : 0.f; }
inline bool share_in_band(const LevelCheckResult& r) {
  const float share = countdown_share(r);
  return share >= kLevelShareLow && share <= kLevelShareHigh;
}

// Plays one level headless from scene load to the finish or the time-out.
LevelCheckResult check_level(int mode, int level, const LevelCheckOptions& options = {});

void add_levelcheck_command(CLI::App& app, int& exit_code);

}  // namespace offroad
