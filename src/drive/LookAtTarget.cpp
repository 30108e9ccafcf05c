/*
 * Turns the object towards a stored target each frame; the target is fetched from ObjectiveHandler
 * only at start and in GoToNextPoint.
 */
#include "drive/LookAtTarget.h"

#include "drive/ObjectiveHandler.h"
#include "drive/level_objects.h"
#include "progress/game_prefs.h"

namespace offroad {

namespace {
GameObject* current_target() {
  ObjectiveHandler* handler = ObjectiveHandler::instance.get();
  return handler ? handler->GetCurrentLevelAssociatedTargetObject() : nullptr;
}
}  // namespace

void LookAtTarget::start() {
  instance = this;
  if (GameObject* t = current_target()) target = t;
}

void LookAtTarget::update() {
  if (GameObject* t = target.get()) transform().look_at(t->transform().position());
}

void LookAtTarget::GoToNextPoint() {
  GameObject* t = current_target();
  // With no current objective object the arrow keeps its old target, and no trigger is enabled.
  if (!t) return;
  target = t;
  set_collider_enabled(*t, true);
}

}  // namespace offroad
