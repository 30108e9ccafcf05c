#pragma once
// Spins about the local forward axis by rotateZSpeed degrees per second.
#include "platform/core/core.h"

namespace offroad {

class Rotate : public Component {
 public:
  float rotateZSpeed = 100;
  void update() override;
};

}  // namespace offroad
