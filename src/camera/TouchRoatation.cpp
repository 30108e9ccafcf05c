#include "camera/TouchRoatation.h"

#include "camera/Rotate_Object.h"

namespace offroad {

void TouchRoatation::set_spin(bool on) {
  if (auto* turntable = get_component<Rotate_Object>()) turntable->set_enabled(on);
}

void TouchRoatation::on_pointer_down(PointerEvent&) {
  held_ = true;
  set_spin(false);
}

void TouchRoatation::on_pointer_up(PointerEvent&) {
  held_ = false;
  set_spin(true);
}

// The object turns from the first pixel the finger moves, not after the drag threshold.
void TouchRoatation::on_initialize_potential_drag(PointerEvent& event) { event.use_drag_threshold = false; }

void TouchRoatation::on_drag(PointerEvent& event) { RotateBy(event.delta.x * 0.1f); }

void TouchRoatation::on_disable() {
  if (!held_) return;
  held_ = false;
  set_spin(true);
}

void TouchRoatation::RotateBy(float horizontal_axis) {
  transform().rotate(vec3::up, horizontal_axis * rotationSpeed, Space::World);
}

}  // namespace offroad
