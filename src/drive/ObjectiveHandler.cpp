/*
 * Arranges the levels, then walks one level's objectives through to the win. awake has to run
 * before start: it picks currentLevel and reorders AllObjectives, which start then indexes to set
 * up objective 0. Each counted call of Progressed moves Progress on by one and brings in the next
 * objective, and the call that completes the last one hands over to GameManager. Bonus and
 * completion are kept in the prefs, which awake sets back to 0.
 */
#include "drive/ObjectiveHandler.h"

#include "drive/GameManager.h"
#include "drive/level_objects.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

void ObjectiveHandler::awake() {
  instance = this;
  ProgressStart = false;
  const GameMode mode = progress::selected_mode(engine());
  // Without a mode the levels keep their order, and the stored bonus and completion are not reset.
  if (mode == GameMode::None) return;
  if (mode == GameMode::Stunt) {
    currentLevel = progress::get_int(engine(), keys::SelectedLevelIndex, 0);
    AllObjectivesTemp = AllObjectives;
    // Stunt levels keep their own order: filling the list with 0, 1, 2 and so on makes the loop
    // below copy each level onto itself, whatever order was set before.
    LevelsOrder.resize(AllObjectives.size());
    for (size_t i = 0; i < LevelsOrder.size(); ++i) LevelsOrder[i] = static_cast<int>(i);
  } else {
    // The night scene plays the layout it is configured with (currentLevel as set in the
    // scene); like the other modes it starts from no bonus, or the previous level's
    // leftover would be paid again.
    if (mode == GameMode::Offroad) currentLevel = layout_of(progress::get_int(engine(), keys::SelectedLevelIndex1, 0));
    // The loop below reads from this copy because it overwrites the slots as it goes. With order
    // {1, 0} and no copy, slot 0 would take level 1, and slot 1 would then read that same level
    // back.
    AllObjectivesTemp = AllObjectives;
  }
  for (size_t i = 0; i < AllObjectives.size(); ++i) {
    // An order entry that is missing or names no level keeps the level where it is.
    const int from = i < LevelsOrder.size() ? LevelsOrder[i] : static_cast<int>(i);
    if (from >= 0 && static_cast<size_t>(from) < AllObjectivesTemp.size()) AllObjectives[i] = AllObjectivesTemp[from];
  }
  progress::set_int(engine(), keys::GamePlayBonus, 0);
  progress::set_int(engine(), keys::Completed, 0);
}

const Level* ObjectiveHandler::current_level_data() const {
  if (currentLevel < 0 || static_cast<size_t>(currentLevel) >= AllObjectives.size()) return nullptr;
  return &AllObjectives[currentLevel];
}

// The object moves only if a position object is set. Its collider is enabled even when it is not
// activated here, so it is ready for a later activation.
void ObjectiveHandler::place_and_enable(const AssociatedObject& associated, bool activate) {
  GameObject* object = associated.AObject.get();
  if (!object) return;
  if (const GameObject* where = associated.AobjectPosition.get()) place_at(*object, *where);
  set_collider_enabled(*object, true);
  if (activate) object->set_active(true);
}

void ObjectiveHandler::start() {
  if (currentLevel > 20) return;
  const Level* level = current_level_data();
  if (!level || level->All.empty()) return;
  // Everything is placed before the loop at the end activates it, so no object appears at its old
  // position first.
  for (const AssociatedObject& associated : level->All[0].AsociatedObjects) place_and_enable(associated, false);

  Progress = 0;
  if (progress::selected_mode(engine()) == GameMode::Stunt) {
    currentLevel = progress::get_int(engine(), keys::SelectedLevelIndex, 0);
    level = current_level_data();
    if (!level || level->All.empty()) return;
  }
  const Objective& first = level->All[0];
  if (first.type == ObjectiveTypes::Kill) Enemies = static_cast<int>(first.AsociatedObjects.size());
  for (const AssociatedObject& associated : first.AsociatedObjects)
    if (GameObject* object = associated.AObject.get()) object->set_active(true);
}

// With three objectives, the first two calls raise Progress to 1 and 2 and bring in All[1] and
// All[2]; the third raises it to 3, which equals count, and falls through to the win. A level
// index out of range still counts the call but does nothing more.
void ObjectiveHandler::Progressed() {
  const Level* level = current_level_data();
  const int count = level ? static_cast<int>(level->All.size()) : 0;
  // Once the last objective is done the level is won; a further report (a second trigger
  // contact in the same step) must not pay or declare the success again.
  if (level && Progress >= count) return;

  ProgressStart = true;
  Progress += 1;
  if (!level) return;

  if (Progress < count) {
    const Objective& next = level->All[Progress];
    if (!next.AsociatedObjects.empty()) {
      // The bonus belongs to the objective now becoming current, and only its first object's value
      // counts: two objects of 50 each pay 50.
      const int bonus = next.AsociatedObjects.front().bonus;
      progress::set_int(engine(), keys::GamePlayBonus, progress::get_int(engine(), keys::GamePlayBonus, 0) + bonus);
    }
    for (const AssociatedObject& associated : next.AsociatedObjects) place_and_enable(associated, true);
    return;
  }

  for (const AssociatedObject& associated : level->All[Progress - 1].AsociatedObjects) {
    progress::set_int(engine(), keys::Completed, 100);
    if (associated.DisableOnNext)
      if (GameObject* object = associated.AObject.get()) object->set_active(false);
  }
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  // Among 10 levels, index 9 is the last, as 9 + 1 == 10.
  const bool last_level = static_cast<size_t>(currentLevel) + 1 == AllObjectives.size();
  if (last_level)
    manager->OnSuccessAfter(true);
  else
    manager->OnSuccessAfter();
}

GameObject* ObjectiveHandler::GetCurrentLevelAssociatedTargetObject() const {
  const Level* level = current_level_data();
  if (!level || Progress < 0 || static_cast<size_t>(Progress) >= level->All.size()) return nullptr;
  const Objective& objective = level->All[Progress];
  if (objective.AsociatedObjects.empty()) return nullptr;
  return objective.AsociatedObjects.front().AObject.get();
}

}  // namespace offroad
