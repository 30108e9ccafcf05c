#pragma once
// Puts the sky of the chosen environment on the scene when its object starts: the day sky
// for green, the snow sky for snow, the night sky for any other environment.
#include "platform/core/core.h"
#include "platform/render/material.h"

namespace offroad {

class Skybox_Handler : public Component {
 public:
  MaterialPtr SkyBox_Day;
  MaterialPtr SkyBox_Snow;
  MaterialPtr SkyBox_Night;

  void start() override;
};

}  // namespace offroad
