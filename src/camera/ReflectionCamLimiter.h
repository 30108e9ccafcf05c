#pragma once
// Lets a reflection camera render at most FPS times per second.
#include "platform/core/core.h"

namespace offroad {

class Camera;

class ReflectionCamLimiter : public Component {
 public:
  float FPS = 5;
  Handle<Camera> renderCam;

  void start() override;
  void on_destroy() override;

 private:
  void start_tick();
};

}  // namespace offroad
