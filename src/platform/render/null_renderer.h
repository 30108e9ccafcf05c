#pragma once
// The renderer of headless runs: no window and no GPU. The scene's components work as
// they would in a window (cameras count their frames and run their post-render calls,
// particles simulate, the quality preset holds); pictures cannot be made.
#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace offroad {

class Camera;

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(Engine& engine, int screen_width = 1280, int screen_height = 720)
      : Renderer(engine), width_(screen_width), height_(screen_height) {}

  RendererKind kind() const override { return RendererKind::Null; }
  int screen_width() const override { return width_; }
  int screen_height() const override { return height_; }
  void set_screen_size(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  void late_frame(Engine& engine) override;
  std::optional<Picture> render_to_image(int width, int height, std::string* error) override;

 private:
  int width_, height_;
  std::vector<Camera*> cameras_in_scene_order_;  // as of cameras_version_
  std::vector<Camera*> cameras_in_drawing_order_;
  uint64_t cameras_version_ = 0;
  bool cameras_known_ = false;
};

}  // namespace offroad
