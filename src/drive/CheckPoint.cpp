/*
 * Retires the checkpoint on the player vehicle's first contact and activates a copy of its sound
 * object.
 */
#include "drive/CheckPoint.h"

#include "drive/level_flow_platform.h"
#include "platform/physics/collider.h"

namespace offroad {

void CheckPoint::on_trigger_enter(Collider& other) {
  // The flag turns away further colliders of the vehicle that arrive in the same step.
  if (!level_flow::is_player(other) || pass) return;
  if (GameObject* sound = CheckPointSound.get())
    if (GameObject* copy = engine().instantiate(*sound)) copy->set_active(true);
  if (Collider* trigger = level_flow::box_collider(game_object())) trigger->set_enabled(false);
  pass = true;
  game_object().set_active(false);
}

}  // namespace offroad
