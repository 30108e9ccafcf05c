// Cameras that draw into textures: an enabled one fills its render target before the
// screen's cameras show it, a disabled one leaves it as it was, and the scene's reflection
// tints glossy paint except on the lowest quality preset.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "offscreen_fixture.h"

namespace offroad {
namespace {

class RenderTargets : public OffscreenRender {
 protected:
  Camera* screen = nullptr;
  Camera* mirror = nullptr;
  TexturePtr target;
  MeshRenderer* seen = nullptr;  // what the target camera looks at

  void SetUp() override {
    OffscreenRender::SetUp();
    if (IsSkipped()) return;
    RenderSettings::current(engine_).skybox = nullptr;
    GameObject& cam = engine_.create_object("Main Camera");
    cam.set_tag("MainCamera");
    screen = cam.add_component<Camera>();
    screen->clear_flags = CameraClearFlags::SolidColor;
    screen->background_color = {0, 0, 0, 1};
    GameObject& sun = engine_.create_object("Sun");
    sun.transform().set_euler_angles({50, 30, 0});
    sun.add_component<Light>();

    // Far to the side, out of the screen camera's view: a camera with a box filling its view.
    target = Texture::find("render:TestTarget");
    GameObject& side = engine_.create_object("Target Camera");
    side.transform().set_position({2000, 0, 0});
    mirror = side.add_component<Camera>();
    mirror->clear_flags = CameraClearFlags::SolidColor;
    mirror->background_color = {0, 0, 1, 1};
    mirror->target_texture = target;
    mirror->target_width = 64;
    mirror->target_height = 32;
    seen = &box({2000, 0, 10}, {40, 40, 1}, {1, 0, 0, 1}, "unlit");
  }
};

TEST_F(RenderTargets, AnEnabledCameraFillsItsTargetAndADisabledOneLeavesIt) {
  // On the screen, a panel showing the target texture.
  MeshRenderer& panel = box({0, 0, 10}, {6, 6, 0.1f}, {1, 1, 1, 1}, "unlit");
  panel.shared_material()->set_main_texture(target);
  PictureRegion middle{0.45f, 0.45f, 0.55f, 0.55f};

  Color red = mean_color(render(), middle);
  EXPECT_GT(red.r, 0.9f);
  EXPECT_LT(red.g + red.b, 0.1f);
  EXPECT_EQ(target->width(), 64);  // the camera's size
  EXPECT_EQ(target->height(), 32);
  EXPECT_EQ(mirror->render_count(), 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Off: what the camera sees changes, the texture keeps the last picture.
  seen->shared_material()->set_color({0, 1, 0, 1});
  mirror->set_enabled(false);
  Color kept = mean_color(render(), middle);
  EXPECT_GT(kept.r, 0.9f);
  EXPECT_LT(kept.g, 0.1f);
  EXPECT_EQ(mirror->render_count(), 1);

  // On again: the new picture.
  mirror->set_enabled(true);
  Color green = mean_color(render(), middle);
  EXPECT_GT(green.g, 0.9f);
  EXPECT_LT(green.r, 0.1f);

  // Only its own picture is drawn there: the screen keeps its black background around the panel.
  EXPECT_LT(mean_color(render(), {0, 0, 0.1f, 0.1f}).b, 0.05f);
}

TEST_F(RenderTargets, APictureTextureIsNeverDrawnInto) {
  LogCapture log;
  log.set_forward(false);
  TexturePtr picture = Texture::create(8, 8, {1, 1, 0, 1});
  picture->set_name("yellow");
  mirror->target_texture = picture;
  MeshRenderer& panel = box({0, 0, 10}, {6, 6, 0.1f}, {1, 1, 1, 1}, "unlit");
  panel.shared_material()->set_main_texture(picture);
  Color c = mean_color(render(), {0.45f, 0.45f, 0.55f, 0.55f});
  EXPECT_GT(c.r + c.g, 1.8f);  // still yellow
  EXPECT_LT(c.b, 0.1f);
  EXPECT_TRUE(log.contains("cannot draw into the texture \"yellow\""));
}

TEST_F(RenderTargets, TheSceneReflectionTintsGlossyPaintButNotOnTheLowestPreset) {
  MeshRenderer& body = box({0, 0, 8}, {4, 4, 4}, {0.5f, 0.1f, 0.1f, 1}, "car_paint");
  body.shared_material()->set_float("_Glossiness", 0.9f);
  body.transform().set_euler_angles({0, 45, 0});  // two faces at a slant
  PictureRegion middle{0.4f, 0.4f, 0.6f, 0.6f};
  renderer_->set_quality_level(2);
  Color plain = mean_color(render(), middle);

  RenderSettings::current(engine_).reflection_texture = target;
  seen->shared_material()->set_color({0, 1, 0, 1});  // the surroundings are green
  Color mirrored = mean_color(render(), middle);
  EXPECT_GT(mirrored.g, plain.g + 0.03f);
  // Subtle: the paint stays red.
  EXPECT_GT(mirrored.r, mirrored.g);

  // The lowest preset neither draws the reflection camera nor mirrors it.
  int64_t drawn = mirror->render_count();
  renderer_->set_quality_level(0);
  Color low = mean_color(render(), middle);
  EXPECT_EQ(mirror->render_count(), drawn);
  renderer_->set_quality_level(2);
  RenderSettings::current(engine_).reflection_texture = nullptr;
  renderer_->set_quality_level(0);
  Color low_plain = mean_color(render(), middle);
  EXPECT_NEAR(low.g, low_plain.g, 0.004f);
  EXPECT_NEAR(low.r, low_plain.r, 0.004f);
}

}  // namespace
}  // namespace offroad
