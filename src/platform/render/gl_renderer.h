#pragma once
// The window renderer: draws the frame plan with OpenGL 3.3 (shadow map, cameras with sky,
// opaque, transparent and particles, the resolution-scaled 3D view stretched to the
// window, then the UI at full resolution).
#include <memory>
#include <string>

#include "platform/render/frame_builder.h"
#include "platform/render/renderer.h"

namespace offroad {

class Window;

class GlRenderer final : public Renderer {
 public:
  GlRenderer(Engine& engine, Window& window);
  ~GlRenderer() override;

  // False (with error()) when the shaders could not be built.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  RendererKind kind() const override { return RendererKind::Gl; }
  int screen_width() const override;
  int screen_height() const override;
  void late_frame(Engine& engine) override;
  std::optional<Picture> render_to_image(int width, int height, std::string* error) override;
  void finish() override;

 private:
  struct Impl;
  // Builds and draws one frame into a framebuffer of that size.
  void draw_frame(unsigned framebuffer, int width, int height);

  Window& window_;
  std::unique_ptr<Impl> impl_;
  FrameBuilder builder_;
  FramePlan plan_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace offroad
