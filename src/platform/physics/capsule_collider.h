#pragma once
// A capsule collider: `height` end to end (caps included), `radius`, along the local axis
// `direction` (0 = x, 1 = y, 2 = z).
#include "platform/physics/collider.h"

namespace offroad {

class CapsuleCollider : public Collider {
 public:
  Tracked<float> radius{this, 0.5f};
  Tracked<float> height{this, 2};
  Tracked<int> direction{this, 1};

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
  uint64_t shape_key() const override;
};

}  // namespace offroad
