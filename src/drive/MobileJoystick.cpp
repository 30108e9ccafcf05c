/*
 * Converts the pointer's offset from the stick's centre into a value of length at most 1, and
 * places the knob from that value.
 */
#include "drive/MobileJoystick.h"

#include "platform/ui/rect_transform.h"

namespace offroad {

void MobileJoystick::MoveTo(Vec2 centre, Vec2 pointer) {
  Vec2 offset = pointer - centre;
  offset.y = -offset.y;  // screen y runs down; the stick's runs up
  if (radius <= 0) return;
  Vec2 v = offset / radius;
  // Limits the length, not each axis, so the direction is kept. With radius 120, a pointer 60 px
  // right gives (0.5, 0), and one 240 px up gives (0, 1).
  if (glm::length(v) > 1.f) v = glm::normalize(v);
  value = v;
  show_knob();
}

void MobileJoystick::on_pointer_down(PointerEvent& event) {
  if (auto* rect = get_component<RectTransform>()) MoveTo(rect->screen_rect().center(), event.position);
}

void MobileJoystick::on_drag(PointerEvent& event) {
  if (auto* rect = get_component<RectTransform>()) MoveTo(rect->screen_rect().center(), event.position);
}

void MobileJoystick::on_pointer_up(PointerEvent&) {
  value = {0, 0};
  show_knob();
}

// The panel adds the joystick's value to the steering in every scheme, so a hidden stick must read
// 0.
void MobileJoystick::on_disable() { value = {0, 0}; }

void MobileJoystick::show_knob() {
  if (GameObject* k = knob.get())
    if (auto* rect = k->get_component<RectTransform>()) rect->anchored_position = value * radius;
}

}  // namespace offroad
