/*
 * Builds a Bullet capsule along the chosen axis from the scaled radius and height, and a key from
 * the unscaled settings.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace offroad {

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const Vec3& scale) {
  Vec3 s = glm::abs(scale);
  int axis = std::clamp(direction.get(), 0, 2);
  float along = s[axis];
  // The thicker of the two cross axes sets the radius: radius 0.5, height 2, direction 1 and scale
  // (1, 2, 3) give r = 1.5, h = 4 and a straight part of 1.
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::abs(radius.get()) * across;
  float h = std::abs(height.get()) * along;
  if (!(r > 0) || !std::isfinite(r + h)) return nullptr;
  // Bullet's capsule height is the straight part between the two caps.
  float straight = std::max(0.f, h - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

uint64_t CapsuleCollider::shape_key() const {
  uint64_t k = mix(3, radius);
  k = mix(k, height);
  return mix(k, static_cast<float>(direction));
}

}  // namespace offroad
