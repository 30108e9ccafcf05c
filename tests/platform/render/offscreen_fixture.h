#pragma once
// An engine with the OpenGL renderer on a hidden offscreen window (SDL's offscreen driver
// on Mesa llvmpipe when there is no display). Tests skip, saying why, where no GL 3.3
// context can be made.
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/render/render.h"

namespace offroad {

class OffscreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window_ = Window::open_offscreen(1280, 720, &why);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here (" << why << "): offscreen pictures are not checked";
    renderer_ = &Renderer::install(engine_, RendererKind::Gl, window_.get());
    ASSERT_EQ(renderer_->kind(), RendererKind::Gl);
  }
  void TearDown() override { Renderer::uninstall(engine_); }

  Picture render() {
    std::string error;
    auto picture = renderer_->render_to_image(1280, 720, &error);
    EXPECT_TRUE(picture) << error;
    return picture ? *picture : Picture{};
  }

  Engine engine_;
  std::unique_ptr<Window> window_;
  Renderer* renderer_ = nullptr;
};

}  // namespace offroad
