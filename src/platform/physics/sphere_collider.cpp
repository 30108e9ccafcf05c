/*
 * Builds a Bullet sphere from the radius and the largest scale axis.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

namespace offroad {

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const Vec3& scale) {
  Vec3 s = glm::abs(scale);
  float r = std::abs(radius.get()) * std::max(s.x, std::max(s.y, s.z));
  // Written as a negation so that NaN is refused along with zero.
  if (!(r > 0) || !std::isfinite(r)) return nullptr;
  return std::make_unique<btSphereShape>(r);
}

uint64_t SphereCollider::shape_key() const { return mix(2, radius); }

}  // namespace offroad
