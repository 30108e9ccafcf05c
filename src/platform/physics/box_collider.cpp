#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace offroad {

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const Vec3& scale) {
  Vec3 half = glm::abs(size.get() * scale) * 0.5f;
  if (!(half.x > 0 && half.y > 0 && half.z > 0) || !std::isfinite(half.x + half.y + half.z)) return nullptr;
  // Bullet keeps a collision margin inside the box; keep it small for thin boxes.
  auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  float smallest = std::min({half.x, half.y, half.z});
  if (smallest < 0.08f) shape->setMargin(std::max(0.001f, smallest * 0.5f));
  return shape;
}

uint64_t BoxCollider::shape_key() const {
  uint64_t k = 1;
  k = mix(k, size->x);
  k = mix(k, size->y);
  k = mix(k, size->z);
  return k;
}

}  // namespace offroad
