#pragma once
// An on-screen frame-rate readout: the text element of its object shows the average frame
// rate of the last half second of game time, "60.00 FPS".
#include <cstdint>

#include "platform/core/core.h"

namespace offroad {

class HUDFPS : public Component {
 public:
  float updateInterval = 0.5f;
  float accum = 0;
  std::int32_t frames = 0;
  float timeleft = 0;

  void start() override;
  void update() override;
};

}  // namespace offroad
