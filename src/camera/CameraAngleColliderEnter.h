#pragma once
// A camera height zone: while the player drives through it the chase camera uses
// `CameraAngle` as its height (the previous height is saved in the level flow manager).
#include "platform/core/core.h"

namespace offroad {

class CameraAngleColliderEnter : public Component {
 public:
  float CameraAngle = 0;

  void on_trigger_enter(Collider& other) override;
};

}  // namespace offroad
