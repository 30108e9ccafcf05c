#include "drive/Skybox_Handler.h"

#include "drive/environment_support.h"
#include "platform/render/render_settings.h"

namespace offroad {

namespace {
// A sky the scene did not set leaves the scene's own sky in place.
void use_sky(Engine& engine, const MaterialPtr& sky) {
  if (sky) RenderSettings::current(engine).skybox = sky;
}
}  // namespace

void Skybox_Handler::start() {
  switch (environment::selected_environment(engine())) {
    case 0:
      use_sky(engine(), SkyBox_Day);
      log("Day_material", this);
      break;
    case 1:
      use_sky(engine(), SkyBox_Snow);
      log("Snow_material", this);
      break;
    default:
      use_sky(engine(), SkyBox_Night);
      log("Night_material", this);
      break;
  }
}

}  // namespace offroad
