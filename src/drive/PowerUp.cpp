/*
 * Activates a fresh copy of the sound object on each player contact, leaving the original
 * untouched for the next one.
 */
#include "drive/PowerUp.h"

#include "drive/level_flow_platform.h"
#include "platform/physics/collider.h"

namespace offroad {

void PowerUp::on_trigger_enter(Collider& other) {
  if (!level_flow::is_player(other)) return;
  if (GameObject* sound = CheckPointSound.get())
    if (GameObject* copy = engine().instantiate(*sound)) copy->set_active(true);
}

}  // namespace offroad
