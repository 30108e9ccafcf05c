#pragma once
// Keeps an object's pitch and roll and turns its yaw with the main camera's.
#include "platform/core/core.h"

namespace offroad {

class RotateToCamera : public Component {
 public:
  Handle<GameObject> mainCamera;

  void start() override;
  void late_update() override;

 private:
  Vec3 own_euler_{0, 0, 0};
};

}  // namespace offroad
