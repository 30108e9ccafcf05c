/*
 * Adds up the small turns between successive drag events into one clamped angle, and lets the
 * angle run back when no pointer holds the wheel. Drags, update and on_disable all end in publish,
 * so the input provider follows the angle shown.
 */
#include "drive/MobileSteeringWheel.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/mobile_input_provider.h"

namespace offroad {

namespace {
constexpr float kDegrees = 57.29578f;
Vec2 centre_of(const Component& c) {
  if (auto* rect = c.get_component<RectTransform>()) return rect->screen_rect().center();
  return {0, 0};
}
}  // namespace

float MobileSteeringWheel::TurnBy(Vec2 centre, Vec2 from, Vec2 to) {
  const Vec2 a = from - centre, b = to - centre;
  // Within a pixel of the centre the pointer has no usable direction, so the angle stays as it is.
  if (glm::length(a) < 1.f || glm::length(b) < 1.f) return angle;
  // Screen y points down, so a clockwise turn on screen has a positive cross product here.
  const float turn = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kDegrees;
  // Turning past the limit is not stored, so reversing takes effect at once. From 190, a turn of
  // 90 stops at 200.
  angle = std::clamp(angle + turn, -maximumSteeringAngle, maximumSteeringAngle);
  return angle;
}

void MobileSteeringWheel::on_pointer_down(PointerEvent& event) {
  held_ = true;
  last_pointer_ = event.position;
}

void MobileSteeringWheel::on_initialize_potential_drag(PointerEvent& event) { event.use_drag_threshold = false; }

void MobileSteeringWheel::on_drag(PointerEvent& event) {
  TurnBy(centre_of(*this), last_pointer_, event.position);
  // Each event measures only from the previous one, which lets a long drag add up to more than
  // half a turn.
  last_pointer_ = event.position;
  publish();
}

void MobileSteeringWheel::on_pointer_up(PointerEvent&) { held_ = false; }

void MobileSteeringWheel::on_disable() {
  held_ = false;
  angle = 0;
  // update no longer runs while disabled, so the zero angle is sent from here.
  publish();
}

void MobileSteeringWheel::update() {
  const float dt = time().unscaled_delta_time;
  if (!held_) {
    float target = 0;
    if (Input* input = engine().services().get<Input>()) target = input->get_axis("Horizontal") * maximumSteeringAngle;
    // min and max stop the wheel exactly on the target instead of swinging past it. At 350 degrees
    // per second, 200 degrees takes about 0.57 s.
    if (angle < target) angle = std::min(target, angle + wheelReleasedSpeed * dt);
    else if (angle > target) angle = std::max(target, angle - wheelReleasedSpeed * dt);
  }
  // The picture turns with the wheel (a turn to the right is clockwise on screen).
  transform().set_local_euler_angles(Vec3(0, 0, -angle));
  publish();
}

void MobileSteeringWheel::publish() {
  if (MobileInputProvider* provider = MobileInputProvider::find(engine())) {
    provider->steering_wheel_angle = angle;
    provider->steering_wheel_max_angle = maximumSteeringAngle;
  }
}

}  // namespace offroad
