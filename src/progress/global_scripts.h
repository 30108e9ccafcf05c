#pragma once
// Process-wide flags of the current run: the mission index and the trial-vehicle state.
// Static by design (they outlive scene loads); reset only when the application starts.
namespace offroad {

struct GlobalScripts {
  GlobalScripts() = delete;

  // Index of the current mission in the mission list.
  static inline int CurrLevelIndex = 0;
  // The vehicle now selected is a trial vehicle.
  static inline bool Currentplayer_Selectedfortry = false;
  // A trial vehicle has been driven in this run.
  static inline bool Playertried_Selectedfortry = false;

  // Back to the values of a fresh start (application start, tests).
  static void reset();
};

}  // namespace offroad
