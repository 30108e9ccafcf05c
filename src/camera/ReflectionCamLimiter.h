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
  void late_update() override;

 private:
  bool rendered_this_frame_ = false;
};

}  // namespace offroad
