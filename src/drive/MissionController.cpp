#include "drive/MissionController.h"

#include "drive/ObjectiveHandler.h"
#include "platform/ui/text.h"
#include "progress/global_scripts.h"

namespace offroad {

namespace {
// Element i becomes element order[i] of the original, over the array's own length; an
// order entry that is missing or out of range keeps the element.
template <class T>
void permute(std::vector<T>& items, const std::vector<int>& order) {
  const std::vector<T> copy = items;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i >= order.size()) break;
    const int from = order[i];
    if (from >= 0 && static_cast<size_t>(from) < copy.size()) items[i] = copy[from];
  }
}
}  // namespace

void MissionController::awake() {
  instance = this;
  if (ObjectiveHandler* handler = MH.get()) {
    permute(EnemyinLevels, handler->LevelsOrder);
    permute(IntroLevels, handler->LevelsOrder);
    permute(Levels, handler->LevelsOrder);
  }
}

void MissionController::selectlevel() {
  const int index = GlobalScripts::CurrLevelIndex;
  if (index < 0 || static_cast<size_t>(index) >= EnemyinLevels.size()) return;
  if (GameObject* group = EnemyinLevels[index].get()) group->set_active(true);
}

void MissionController::selectlevelstart() {
  const int index = GlobalScripts::CurrLevelIndex;
  if (index < 0 || static_cast<size_t>(index) >= Levels.size()) return;
  if (Text* text = missionstatement.get()) text->set_text(Levels[index]);
}

}  // namespace offroad
