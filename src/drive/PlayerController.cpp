/*
 * Turns the two axes into a torque about x and z, scaled by Speed and frame time; without input or
 * a rigid body it does nothing.
 */
#include "drive/PlayerController.h"

#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"

namespace offroad {

void PlayerController::update() {
  Input* input = engine().services().get<Input>();
  Rigidbody* body = get_component<Rigidbody>();
  if (!input || !body) return;
  const float h = input->get_axis("Horizontal");
  const float v = input->get_axis("Vertical");
  body->add_torque(Vec3(h, 0, v) * Speed * time().delta_time);
}

}  // namespace offroad
