#pragma once
// Saved progress: the preference key names, the typed reads with their absent values, and
// the process-wide static flags. What the game's other areas include.
#include "progress/constants.h"
#include "progress/constantss.h"
#include "progress/global_scripts.h"
#include "progress/pref_keys.h"
#include "progress/progress_prefs.h"
#include "progress/game_prefs.h"
#include "progress/balance.h"

namespace offroad {

// Every static flag back to its value at application start (tests, a fresh run).
inline void reset_static_flags() {
  GlobalScripts::reset();
  Constants::reset();
  Constantss::reset();
}

}  // namespace offroad
