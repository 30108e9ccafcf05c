#pragma once
// Turns a target about y by `speed` degrees per second (showcase turntables).
#include "platform/core/core.h"

namespace offroad {

class Rotate_Object : public Component {
 public:
  Handle<GameObject> target;
  float speed = 0;
  void update() override;
};

}  // namespace offroad
