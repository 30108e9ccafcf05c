#include "drive/SetWeather.h"

#include "platform/render/render_settings.h"

namespace offroad {

void SetWeather::ChangeWeather() {
  RenderSettings& look = RenderSettings::current(engine());
  look.ambient_light = {0.25f, 0.16f, 0.16f, 0};
  if (nightSkyBox) look.skybox = nightSkyBox;
  if (rain) rain->set_active(true);
  lowMusic = true;
  // TODO(audio): own audio source on, vehicle engine sound base volume 1.
}

void SetWeather::update() {
  if (!bgMusic || !lowMusic) return;
  // TODO(audio)
}

}  // namespace offroad
