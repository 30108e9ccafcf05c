/*
 * Fills a meter while the player vehicle stays in the volume and asks the scene setup for a
 * vehicle reset once it is full.
 */
#include "drive/CarDrowning.h"

#include "drive/DriveSceneSetup.h"
#include "drive/level_flow_platform.h"
#include "platform/physics/collider.h"

namespace offroad {

void CarDrowning::on_trigger_stay(Collider& other) {
  if (!level_flow::is_player(other)) return;
  // Once per physics step, however many of the vehicle's colliders are inside.
  const double step = time().fixed_time;
  // Four colliders inside share one fixed_time, so the meter rises once, not four times.
  if (step == last_step_) return;
  last_step_ = step;

  if (GameObject* water = waterImg.get()) water->set_active(true);
  // From empty, a full meter takes about 1 / 0.0006 = 1667 steps.
  const float fill = level_flow::add_fill(DrowningSlider, kFillPerStep);
  if (fill >= 1.f) {
    if (auto* setup = engine().find_object_of_type<DriveSceneSetup>()) setup->OnPressResetVehicle();
  }
}

void CarDrowning::on_trigger_exit(Collider& other) {
  if (!level_flow::is_player(other)) return;
  if (GameObject* water = waterImg.get()) water->set_active(true);
  level_flow::set_fill(DrowningSlider, 0);
}

}  // namespace offroad
