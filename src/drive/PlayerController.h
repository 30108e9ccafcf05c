#pragma once
// A small rolling-object controller: the "Horizontal" and "Vertical" axes push torque
// into the object's rigid body.
#include "platform/core/core.h"

namespace offroad {

class PlayerController : public Component {
 public:
  float Speed = 0;  // torque scale

  void update() override;
};

}  // namespace offroad
