/*
 * Switches the effect on when a collider tagged "Water" enters and off when one exits; other
 * colliders and an unset effect are ignored.
 */
#include "drive/Wateparticle.h"

#include "platform/physics/collider.h"

namespace offroad {

void Wateparticle::on_trigger_enter(Collider& other) {
  if (!other.game_object().compare_tag("Water")) return;
  if (GameObject* effect = WaterEffect.get()) effect->set_active(true);
}

void Wateparticle::on_trigger_exit(Collider& other) {
  if (!other.game_object().compare_tag("Water")) return;
  if (GameObject* effect = WaterEffect.get()) effect->set_active(false);
}

}  // namespace offroad
