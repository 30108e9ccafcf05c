/*
 * Switches all the effects together through SetEffects, which skips unset entries. update only
 * turns them off, so releasing the brake does not bring the spray back; the next water entry does.
 */
#include "drive/Waterparticle.h"

#include "drive/level_flow_platform.h"
#include "platform/physics/collider.h"

namespace offroad {

void Waterparticle::update() {
  if (level_flow::brake_button_held(engine())) SetEffects(false);
}

void Waterparticle::on_trigger_enter(Collider& other) {
  if (other.game_object().compare_tag("Water")) SetEffects(true);
}

void Waterparticle::on_trigger_exit(Collider& other) {
  if (other.game_object().compare_tag("Water")) SetEffects(false);
}

void Waterparticle::SetEffects(bool active) {
  for (const auto& effect : WaterEffect)
    if (GameObject* o = effect.get()) o->set_active(active);
}

}  // namespace offroad
