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

  // A coloured box drawn with `shader`, for pictures to find.
  MeshRenderer& box(Vec3 position, Vec3 scale, Color color, const char* shader = "standard") {
    GameObject& o = engine_.create_object("Box");
    o.transform().set_position(position);
    o.transform().set_local_scale(scale);
    auto* r = o.add_component<MeshRenderer>();
    auto m = Material::create(shader);
    m->set_color(color);
    r->set_shared_material(m);
    return *r;
  }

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
