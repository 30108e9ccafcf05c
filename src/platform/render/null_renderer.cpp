#include "platform/render/null_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace offroad {

void NullRenderer::late_frame(Engine& engine) {
  std::vector<Camera*> cameras = Camera::all_cameras(engine);
  stats_ = FrameStats{};
  stats_.cameras = static_cast<int>(cameras.size());
  for (Camera* c : cameras) c->rendered();
}

std::optional<Picture> NullRenderer::render_to_image(int, int, std::string* error) {
  if (error)
    *error = "no picture in a headless run: the null renderer draws nothing (run with a window, or with "
             "SDL_VIDEODRIVER=offscreen, for screenshots)";
  return std::nullopt;
}

}  // namespace offroad
