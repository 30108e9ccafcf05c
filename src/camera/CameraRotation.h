#pragma once
// Circles the camera around a target about the world up axis (the finish shot).
#include "platform/core/core.h"

namespace offroad {

class CameraRotation : public Component {
 public:
  Handle<GameObject> target;
  float speed = 0;  // degrees per second

  void update() override;
};

}  // namespace offroad
