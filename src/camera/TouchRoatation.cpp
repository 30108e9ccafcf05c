#include "camera/TouchRoatation.h"

#include "camera/Rotate_Object.h"

namespace offroad {

void TouchRoatation::on_pointer_down(PointerEvent&) {
  if (auto* turntable = get_component<Rotate_Object>()) turntable->set_enabled(false);
}

void TouchRoatation::on_pointer_up(PointerEvent&) {
  if (auto* turntable = get_component<Rotate_Object>()) turntable->set_enabled(true);
}

void TouchRoatation::on_drag(PointerEvent& event) { RotateBy(event.delta.x * 0.1f); }

void TouchRoatation::RotateBy(float horizontal_axis) {
  transform().rotate(vec3::up, horizontal_axis * rotationSpeed, Space::World);
}

}  // namespace offroad
