/*
 * Restores the run-wide flags to the values they start with.
 */
#include "progress/constants.h"

namespace offroad {

void Constants::reset() {
  triedvehicleindexs.clear();
  GamePlay = false;
  SelectedMode = "R_F_Race";
}

}  // namespace offroad
