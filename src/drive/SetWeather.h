#pragma once
// Turns the scene into a rainy night when the chase camera asks (0.5 s after it starts):
// dim reddish ambient light, the night sky, rain, quiet background music and the vehicle's
// engine at full volume.
#include "platform/core/core.h"
#include "platform/render/material.h"

namespace offroad {

class SetWeather : public Component {
 public:
  static constexpr float kLowMusicVolume = 0.25f;

  MaterialPtr nightSkyBox;
  Handle<GameObject> rain;
  Handle<GameObject> bgMusic;  // has an AudioSource
  bool lowMusic = false;

  void ChangeWeather();
  // Keeps the background music low once the weather has changed.
  void update() override;
};

}  // namespace offroad
