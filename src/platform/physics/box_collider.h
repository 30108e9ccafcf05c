#pragma once
// A box collider: `size` along the object's local axes, around `center`.
#include "platform/physics/collider.h"

namespace offroad {

class BoxCollider : public Collider {
 public:
  Tracked<Vec3> size{this, {1, 1, 1}};

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
  uint64_t shape_key() const override;
};

}  // namespace offroad
