// Renders small scenes made in code offscreen (SDL's offscreen driver, Mesa llvmpipe) and
// checks the pictures the way a player would look at them.
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/physics/terrain.h"
#include "platform/render/render.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "offscreen_fixture.h"

namespace offroad {
namespace {

// A drive-like view: sky above, a terrain below, a red box "vehicle" in the middle and an
// orange button at the lower right.
void build_drive_like_scene(Engine& engine) {
  RenderSettings& settings = RenderSettings::current(engine);
  settings.skybox = Material::find("sky_day");

  GameObject& sun = engine.create_object("Sun");
  sun.transform().set_euler_angles({50, -30, 0});
  sun.add_component<Light>();

  GameObject& ground = engine.create_object("Terrain");
  ground.transform().set_position({-100, 0, -100});
  auto* terrain = ground.add_component<Terrain>();
  ground.add_component<TerrainRenderer>();
  terrain->resolution = 65;
  terrain->size = {200, 10, 200};
  TerrainLayer grass;
  grass.texture = "grass";
  terrain->set_layers({grass});
  terrain->set_heights(std::vector<float>(65 * 65, 0.f), 65);

  GameObject& car = engine.create_object("Vehicle");
  car.transform().set_position({0, 0.75f, 0});
  car.transform().set_local_scale({2, 1.5f, 4});
  auto* body = car.add_component<MeshRenderer>();
  body->mesh = "box";
  auto paint = Material::create("car_paint");
  paint->set_color({0.85f, 0.05f, 0.05f, 1});
  body->set_shared_material(paint);

  GameObject& cam = engine.create_object("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 4, -10});
  cam.transform().look_at({0, 0.75f, 0});
  cam.add_component<Camera>();

  GameObject& canvas = engine.create_object("Canvas");
  canvas.add_component<Canvas>();
  GameObject& button = engine.create_object("Button", &canvas);
  auto* rt = button.add_component<RectTransform>();
  rt->set_anchor({1, 0});
  rt->pivot = {1, 0};
  rt->size_delta = {300, 200};
  rt->anchored_position = {-40, 40};
  auto* image = button.add_component<Image>();
  image->sprite = "rounded_rect";
  image->type = ImageType::Sliced;
  image->color = {1, 0.55f, 0, 1};
}

TEST_F(OffscreenRender, DriveLikeSceneShowsSkyTerrainVehicleAndButton) {
  build_drive_like_scene(engine_);
  engine_.tick(1.0 / 60);
  Picture p = render();
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  write_png("/tmp/offroad_render_test.png", p);

  // Sky: the upper part is mostly blue.
  EXPECT_GT(fraction_of(p, {0, 0, 1, 0.2f}, is_sky_like()), 0.8f);
  // Terrain: grass green in the lower corners (left of the button).
  EXPECT_GT(fraction_of(p, {0, 0.85f, 0.5f, 1}, is_greenish()), 0.8f);
  // The vehicle: red around the centre.
  auto red = [](const Color& c) { return c.r > 0.35f && c.r > c.g * 2.5f && c.r > c.b * 2.5f; };
  EXPECT_GT(fraction_of(p, {0.45f, 0.45f, 0.55f, 0.6f}, red), 0.6f);
  EXPECT_LT(fraction_of(p, {0, 0, 0.2f, 0.2f}, red), 0.01f);
  // The button: orange where it was placed (40 px from the lower right at 1920x1080,
  // scaled to 1280x720), nowhere near the upper left.
  auto orange = is_near({1, 0.55f, 0}, 0.12f);
  EXPECT_GT(fraction_of(p, {1 - 320.f / 1920, 1 - 220.f / 1080, 1 - 60.f / 1920, 1 - 60.f / 1080}, orange), 0.9f);
  EXPECT_LT(fraction_of(p, {0, 0, 0.5f, 0.5f}, orange), 0.01f);
}

}  // namespace
}  // namespace offroad
