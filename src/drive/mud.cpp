#include "drive/mud.h"

#include "drive/level_flow_platform.h"
#include "platform/physics/collider.h"

namespace offroad {

void mud::start() { SetGrip(kNormalForward, kNormalSide); }

void mud::on_trigger_enter(Collider& other) {
  if (!other.game_object().compare_tag("Mud")) return;
  SetGrip(kMudForward, kMudSide);
  SetParticles(true);
}

void mud::on_trigger_exit(Collider& other) {
  if (!other.game_object().compare_tag("Mud")) return;
  SetGrip(kNormalForward, kNormalSide);
  SetParticles(false);
}

void mud::SetGrip(float forward, float side) {
  // Wheels the vehicle made for itself are not in the template: take them from the vehicle.
  if (AllTyres.empty()) AllTyres = level_flow::vehicle_wheels(game_object());
  for (const auto& tyre : AllTyres) level_flow::set_wheel_grip(tyre, forward, side);
}

void mud::SetParticles(bool active) {
  for (const auto& effect : MudParticle)
    if (GameObject* o = effect.get()) o->set_active(active);
}

}  // namespace offroad
