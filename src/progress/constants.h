#pragma once
// Process-wide flags of the current run: trial vehicles taken, the return from a drive and
// the analytics name of the current mode. Static by design; reset only at application start.
#include <string>
#include <vector>

namespace offroad {

struct Constants {
  Constants() = delete;

  // Showroom indices of vehicles taken on trial in this run.
  static inline std::vector<int> triedvehicleindexs;
  // The player came back from a drive scene to the main menu.
  static inline bool GamePlay = false;
  // Analytics name of the current mode: "M_Race" (mode 1) or "R_F_Race" (mode 2).
  static inline std::string SelectedMode = "R_F_Race";

  static void reset();
};

}  // namespace offroad
