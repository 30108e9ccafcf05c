#pragma once
// Activates the mission object group and the mission text of the current mission index
// (GlobalScripts.CurrLevelIndex), in the order the objective handler's LevelsOrder gives.
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class ObjectiveHandler;
class Text;

class MissionController : public Component {
 public:
  static inline Handle<MissionController> instance;

  Handle<ObjectiveHandler> MH;
  std::vector<Handle<GameObject>> EnemyinLevels;  // one mission group per mission index
  std::vector<Handle<GameObject>> IntroLevels;
  std::vector<std::string> Levels;                // mission texts
  Handle<Text> missionstatement;                  // shows the mission text

  void awake() override;

  // Level start: activate EnemyinLevels[GlobalScripts.CurrLevelIndex].
  void selectlevel();
  // Show Levels[CurrLevelIndex] in missionstatement.
  void selectlevelstart();
};

}  // namespace offroad
