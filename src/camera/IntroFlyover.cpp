/*
 * Counts game time from each enable and turns it into a place on the circle, then aims one metre
 * above the target's origin. Once `duration` has passed, the camera holds its end place behind the
 * target.
 */
#include "camera/IntroFlyover.h"

#include <cmath>

namespace offroad {

void IntroFlyover::on_enable() { elapsed_ = 0; }

Vec3 IntroFlyover::PositionAt(float elapsed, const Vec3& position, float heading_degrees) const {
  const float t = duration > 0 ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
  const float eased = t * t * (3 - 2 * t);
  // From in front of the vehicle round to behind it, where the chase camera takes over.
  const float angle = glm::radians(heading_degrees + 180.f - sweepDegrees * (1.f - eased));
  // The height falls from 1.2 to 0.8 times `height` during the sweep: from 6 m to 4 m at the
  // default 5.
  return position + Vec3(std::sin(angle) * radius, height * (1.2f - 0.4f * eased), std::cos(angle) * radius);
}

void IntroFlyover::late_update() {
  GameObject* t = target.get();
  if (!t) t = engine().find_with_tag("Player");
  if (!t) return;
  elapsed_ += time().delta_time;
  const Vec3 p = t->transform().position();
  const float heading = t->transform().euler_angles().y;
  transform().set_position(PositionAt(elapsed_, p, heading));
  transform().look_at(p + Vec3(0, 1, 0));
}

}  // namespace offroad
