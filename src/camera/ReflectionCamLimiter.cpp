#include "camera/ReflectionCamLimiter.h"

#include "platform/render/camera.h"

namespace offroad {

void ReflectionCamLimiter::start() {
  if (Camera* cam = get_component<Camera>()) renderCam = cam;
  Camera* cam = renderCam.get();
  if (!cam) return;
  // After each picture the camera switches itself off until the next tick.
  cam->on_post_render = [](Camera& c) { c.set_enabled(false); };
  start_tick();  // at once, then every 1/FPS s until this component goes
}

void ReflectionCamLimiter::start_tick() {
  const float period = FPS > 0 ? 1.f / FPS : 1.f;
  if (Camera* c = renderCam.get()) c->set_enabled(true);
  invoke([this] { start_tick(); }, period, "Render");
}

void ReflectionCamLimiter::on_destroy() {
  if (Camera* c = renderCam.get()) c->on_post_render = nullptr;
}

}  // namespace offroad
