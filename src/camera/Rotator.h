#pragma once
// Spins by `Speed` degrees every frame about the axis named "x", "y" or "z".
#include <string>

#include "platform/core/core.h"

namespace offroad {

class Rotator : public Component {
 public:
  std::string axisToRotate = "y";
  float Speed = 0;
  void update() override;
};

}  // namespace offroad
