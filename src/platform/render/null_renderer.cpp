/*
 * Stands in for drawing in runs without a window: each frame it sorts the scene's cameras by
 * depth, counts them and tells them they were rendered.
 */
#include "platform/render/null_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace offroad {

void NullRenderer::late_frame(Engine& engine) {
  // The cameras change only with the hierarchy; their depths may change any frame.
  if (cameras_version_ != engine.hierarchy_version() || !cameras_known_) {
    // cameras_known_ forces the first collection even if the hierarchy version equals the initial
    // 0.
    Camera::collect_cameras(engine, cameras_in_scene_order_);
    cameras_version_ = engine.hierarchy_version();
    cameras_known_ = true;
  }
  std::vector<Camera*>& cameras = cameras_in_drawing_order_;
  // Sorting a copy keeps the scene order intact for later frames.
  cameras = cameras_in_scene_order_;
  Camera::sort_by_depth(cameras);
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
