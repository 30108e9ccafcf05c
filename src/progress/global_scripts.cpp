/*
 * Puts the run's shared flags back to their in-class initial values.
 */
#include "progress/global_scripts.h"

namespace offroad {

void GlobalScripts::reset() {
  CurrLevelIndex = 0;
  Currentplayer_Selectedfortry = false;
  Playertried_Selectedfortry = false;
}

}  // namespace offroad
