#pragma once
// The celebration at the finish: confetti, the level-up object, the victory object that
// the camera then looks at, and the driven vehicle's model on the podium.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class AudioSource;

class FinishConfetti : public Component {
 public:
  std::vector<Handle<GameObject>> VictoryObjects;  // all but the last: confetti; last: victory
  Handle<GameObject> FocusPoint;                   // the camera follows it at the end
  std::vector<Handle<GameObject>> Cars;            // podium models, showroom order
  Handle<GameObject> LevelUp;
  Handle<AudioSource> CompletionSound;             // not used

  void EnableConfetti();
  void OnVictoryGirl();
  void OnVictoryGirl2();
  void DisableLevelUp();
  void EnableCars();

  // The podium model index: the selected vehicle from level 4 on or after a trial, else
  // the level's fixed vehicle (the level index).
  static int PodiumIndex(int level_index, int selected_car, int rewarded_car_given);
};

}  // namespace offroad
