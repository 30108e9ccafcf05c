#pragma once
// Spins about z by `speed` degrees every frame (UI spinners).
#include "platform/core/core.h"

namespace offroad {

class Rotate2d : public Component {
 public:
  float speed = 1;
  void update() override;
};

}  // namespace offroad
