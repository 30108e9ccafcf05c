#pragma once
// A sphere collider of `radius` around `center` (scaled by the largest axis of the object's scale).
#include "platform/physics/collider.h"

namespace offroad {

class SphereCollider : public Collider {
 public:
  Tracked<float> radius{this, 0.5f};

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
  uint64_t shape_key() const override;
};

}  // namespace offroad
