// Features of the OpenGL renderer checked in pictures: skies, fog, particles, text,
// viewports, mirrored objects, quality presets and screenshot files.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "offscreen_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace offroad {
namespace {

// Gives each test a main camera and a tilted sun in a fresh engine. The tests then set up the
// scene, render it and measure shares or mean colours of picture regions, with tolerances instead
// of exact pixels.
class GlFeatures : public OffscreenRender {
 protected:
  Camera* camera = nullptr;
  void SetUp() override {
    OffscreenRender::SetUp();
    // GTEST_SKIP in the base SetUp returns only from that function, so this one must stop by
    // itself before it builds a scene. The test body is then not run.
    if (IsSkipped()) return;
    GameObject& cam = engine_.create_object("Main Camera");
    cam.set_tag("MainCamera");
    camera = cam.add_component<Camera>();
    GameObject& sun = engine_.create_object("Sun");
    sun.transform().set_euler_angles({50, 30, 0});
    sun.add_component<Light>();
  }
  // Plain mean of the channels, 0 for black to 1 for white; alpha is left out.
  static float brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }
};

// Compares the three skies with each other more than with fixed colours, so a shade can be
// adjusted as long as the day stays blue, the night dark and the snow sky pale.
TEST_F(GlFeatures, DaySnowAndNightSkies) {
  RenderSettings& settings = RenderSettings::current(engine_);
  // A negative pitch looks up, so the upper half of the picture, which is what gets averaged,
  // holds sky and no horizon.
  camera->transform().set_euler_angles({-20, 0, 0});  // looking up a little
  settings.skybox = Material::find("sky_day");
  Color day = mean_color(render(), {0, 0, 1, 0.5f});
  settings.skybox = Material::find("sky_night");
  Color night = mean_color(render(), {0, 0, 1, 0.5f});
  settings.skybox = Material::find("sky_snow");
  Color snow = mean_color(render(), {0, 0, 1, 0.5f});
  EXPECT_GT(day.b, day.r + 0.15f);
  // Deeper blue towards the top than at the horizon.
  settings.skybox = Material::find("sky_day");
  // With a level camera the horizon lies at half height, so rows 0.45 to 0.5 are the sky just
  // above it and rows 0 to 0.05 the highest part in view.
  camera->transform().set_euler_angles({0, 0, 0});
  Picture level = render();
  Color top = mean_color(level, {0, 0, 1, 0.05f}), horizon = mean_color(level, {0, 0.45f, 1, 0.5f});
  // The sky pales towards the horizon, which shows as more red there than at the top.
  EXPECT_GT(horizon.r - top.r, 0.1f);
  EXPECT_LT(brightness(night), 0.2f);
  EXPECT_GT(brightness(snow), brightness(day) - 0.05f);
  // Blue minus red measures how strong the blue is; a pure grey would give 0.
  EXPECT_LT(snow.b - snow.r, day.b - day.r);  // greyer
  // Solid-colour cameras show their colour.
  camera->clear_flags = CameraClearFlags::SolidColor;
  camera->background_color = {1, 0, 1, 1};
  EXPECT_GT(fraction_of(render(), {}, is_near({1, 0, 1}, 0.02f)), 0.99f);
}

TEST_F(GlFeatures, FogHidesFarThingsInTheFogColour) {
  RenderSettings& settings = RenderSettings::current(engine_);
  settings.skybox = nullptr;
  camera->clear_flags = CameraClearFlags::SolidColor;
  camera->background_color = {0, 0, 0, 1};
  // Unlit, so the box shows pure red whatever the sun does, and a change in its colour can only
  // come from the fog.
  box({0, 0, 200}, {60, 60, 1}, {1, 0, 0, 1}, "unlit");
  PictureRegion middle{0.45f, 0.45f, 0.55f, 0.55f};
  // Measured before the fog is switched on: it proves that the box fills the middle, so the grey
  // found later is a fogged box and not an empty view.
  Color clear = mean_color(render(), middle);
  settings.fog = true;
  settings.fog_color = {0.5f, 0.5f, 0.5f, 1};
  settings.fog_mode = FogMode::Linear;
  settings.fog_start_distance = 10;
  // The box is at 200, beyond the end at 150. Linear fog gives (150 - 200) / (150 - 10), below 0
  // and so clamped: nothing of the red is left.
  settings.fog_end_distance = 150;
  Color fogged = mean_color(render(), middle);
  EXPECT_GT(clear.r, 0.95f);
  EXPECT_NEAR(fogged.r, 0.5f, 0.02f);
  EXPECT_NEAR(fogged.g, 0.5f, 0.02f);
}

TEST_F(GlFeatures, ParticlesShowInFrontOfTheCamera) {
  camera->clear_flags = CameraClearFlags::SolidColor;
  camera->background_color = {0, 0, 0, 1};
  GameObject& o = engine_.create_object("Confetti");
  o.transform().set_position({0, 0, 6});
  auto* ps = o.add_component<ParticleSystem>();
  // No steady emission: the 60 particles from Emit are the only ones, which the exact count below
  // relies on.
  ps->emission_rate = 0;
  // Without speed they stay in their small sphere around the centre, so the corner must remain
  // free of their colour.
  ps->start_speed = {0, 0};
  ps->start_size = {1.5f, 1.5f};
  ps->shape = ParticleShape::Sphere;
  ps->shape_radius = 0.5f;
  ps->start_color = {1, 0.8f, 0.2f, 1};
  ps->texture = Texture::find("particle_square");
  ps->Emit(60);
  engine_.tick(1.0 / 60);
  Picture p = render();
  EXPECT_GT(fraction_of(p, {0.45f, 0.45f, 0.55f, 0.55f}, is_near({1, 0.8f, 0.2f}, 0.1f)), 0.5f);
  EXPECT_LT(fraction_of(p, {0, 0, 0.2f, 0.2f}, is_near({1, 0.8f, 0.2f}, 0.1f)), 0.01f);
  EXPECT_EQ(renderer_->last_frame_stats().particles, 60);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlFeatures, UiTextIsDrawnWhereItsRectangleIs) {
  // Text needs an installed font; a machine without one skips the test instead of failing it.
  if (!Font::find()) GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
  camera->clear_flags = CameraClearFlags::SolidColor;
  camera->background_color = {0, 0, 0, 1};
  GameObject& canvas = engine_.create_object("Canvas");
  canvas.add_component<Canvas>();
  GameObject& label = engine_.create_object("Timer", &canvas);
  auto* rt = label.add_component<RectTransform>();
  // UI y runs upwards, so anchor and pivot {0, 1} both mean the upper left corner, and a zero
  // position puts the label exactly there.
  rt->set_anchor({0, 1});
  rt->pivot = {0, 1};
  rt->size_delta = {600, 150};
  rt->anchored_position = {0, 0};
  auto* text = label.add_component<Text>();
  text->text = "00:42";
  text->font_size = 120;
  text->font_style = FontStyle::Bold;
  Picture p = render();
  auto white = is_near({1, 1, 1}, 0.1f);
  // The box is the upper left 600 x 150 of 1920 x 1080.
  float in_box = fraction_of(p, {0, 0, 600.f / 1920, 150.f / 1080}, white);
  // Too little white means missing text; too much would mean a filled rectangle instead of glyphs.
  EXPECT_GT(in_box, 0.08f);
  EXPECT_LT(in_box, 0.8f);
  EXPECT_EQ(fraction_of(p, {0.5f, 0.3f, 1, 1}, white), 0.f);
}

// A negative scale on one axis reverses the winding of the triangles, by which back-face culling
// tells outside from inside.
TEST_F(GlFeatures, CameraViewportsDepthOrderAndMirroredObjects) {
  camera->clear_flags = CameraClearFlags::SolidColor;
  camera->background_color = {0, 0, 0, 1};
  // A mirrored box (negative scale) still shows its outside.
  box({0, 0, 5}, {-2, 2, 2}, {0, 1, 0, 1}, "unlit");
  GameObject& map = engine_.create_object("MapCamera");
  auto* second = map.add_component<Camera>();
  second->depth = 1;
  // Viewports count y from the bottom, picture regions from the top: y 0.75 to 1 here is rows 0 to
  // 0.25 there.
  second->rect = {0.75f, 0.75f, 0.25f, 0.25f};
  second->clear_flags = CameraClearFlags::SolidColor;
  second->background_color = {0, 0, 1, 1};
  second->orthographic = true;
  // Looks along +z at the same box. The middle of its viewport is at 0.875 across and 0.125 down,
  // inside the small region checked for green below.
  map.transform().set_position({0, 0, -50});
  Picture p = render();
  EXPECT_GT(fraction_of(p, {0.45f, 0.45f, 0.55f, 0.55f}, is_near({0, 1, 0}, 0.05f)), 0.9f);
  // The map camera draws on top in the upper right quarter, with its own clear colour.
  EXPECT_GT(fraction_of(p, {0.8f, 0, 1, 0.1f}, is_near({0, 0, 1}, 0.05f)), 0.95f);
  EXPECT_GT(fraction_of(p, {0.85f, 0.1f, 0.9f, 0.15f}, is_near({0, 1, 0}, 0.05f)), 0.5f);
  // One picture draws each camera once, also when two of them share it.
  EXPECT_EQ(camera->render_count(), 1);
  EXPECT_EQ(second->render_count(), 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lowest preset draws at a reduced resolution scale, yet the file must keep the full window
// size.
TEST_F(GlFeatures, ScreenshotsAreFullSizeAtEveryQualityLevel) {
  box({0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  for (int level = 0; level < 3; ++level) {
    renderer_->set_quality_level(level);
    std::string file = "/tmp/offroad_shot_" + std::to_string(level) + ".png";
    std::string error;
    ASSERT_TRUE(renderer_->screenshot(file, &error)) << error;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so a pixel is 4 bytes; n
    // receives the file's own count.
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The red box sits in the middle of the picture (rows from the top).
    const stbi_uc* centre = pixels + (360 * 1280 + 640) * 4;
    // This box is lit, so its red depends on the shading; the limits only ask for clearly red.
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 60);
    stbi_image_free(pixels);
  }
  std::string error;
  // Folders can't be created under /proc, so writing fails whatever rights the test runs with.
  EXPECT_FALSE(renderer_->screenshot("/proc/no/such/dir/shot.png", &error));
  EXPECT_NE(error.find("failed"), std::string::npos);
}

}  // namespace
}  // namespace offroad
