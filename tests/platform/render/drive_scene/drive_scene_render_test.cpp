// The "Offroad" drive scene from its scene file, drawn offscreen at 1280 x 720 as a player
// sees it after the intro: sky above, terrain below, the vehicle in the middle and the
// scene's on-screen controls where the scene puts them.
#include <gtest/gtest.h>

#include <cmath>

#include <epoxy/gl.h>

#include "camera/CustomCamera.h"
#include "drive_scene_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace offroad {
namespace {

// The share of pixels in a region that differ between two pictures.
float changed(const Picture& a, const Picture& b, PictureRegion r) {
  size_t n = 0, hits = 0;
  int x0 = static_cast<int>(r.left * a.width), x1 = static_cast<int>(r.right * a.width);
  int y0 = static_cast<int>(r.top * a.height), y1 = static_cast<int>(r.bottom * a.height);
  for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x) {
      const uint8_t *p = a.at(x, y), *q = b.at(x, y);
      ++n;
      if (std::abs(p[0] - q[0]) > 25 || std::abs(p[1] - q[1]) > 25 || std::abs(p[2] - q[2]) > 25) ++hits;
    }
  return n ? static_cast<float>(hits) / n : 0.f;
}

PictureRegion around(Vec2 screen_top_left_origin, float half, int width, int height) {
  float x = screen_top_left_origin.x / width, y = screen_top_left_origin.y / height;
  return {x - half, y - half, x + half, y + half};
}

struct Drive {
  const char* scene;
  int mode;
  int level;
  PictureRegion sky;  // where the sky shows between the HUD and the scenery
  float sky_share;
  friend void PrintTo(const Drive& d, std::ostream* os) { *os << d.scene; }
};

class DriveSceneFrame : public DriveSceneTest, public ::testing::WithParamInterface<Drive> {};

TEST_P(DriveSceneFrame, AfterTheIntroShowsSkyTerrainVehicleAndControls) {
  const Drive& d = GetParam();
  ASSERT_TRUE(load(d.scene, d.mode, d.level));
  run(6);  // the camera's 5 s intro is over: the chase camera and the engine-start button
  Picture full = render();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  write_png(::testing::TempDir() + "drive_scene_" + std::to_string(d.mode) + ".png", full);

  // Sky in the upper part (between the timer and the horizon), terrain or water below.
  PictureRegion upper = d.sky;
  EXPECT_GT(fraction_of(full, upper, is_sky_like()), d.sky_share);
  EXPECT_LT(fraction_of(full, {0, 0.78f, 1, 1}, is_near(mean_color(full, upper), 0.08f)), 0.02f);

  // The vehicle: near the middle of the picture, and its pixels go when it is hidden.
  GameObject* player = engine.find_with_tag("Player");
  ASSERT_TRUE(player);
  std::vector<MeshRenderer*> parts = player->get_components_in_children<MeshRenderer>();
  ASSERT_FALSE(parts.empty());
  // the middle of the whole vehicle as drawn (body, cab, wheels)
  Aabb all = parts[0]->world_bounds();
  for (MeshRenderer* r : parts) {
    Aabb b = r->world_bounds();
    all.min = glm::min(all.min, b.min);
    all.max = glm::max(all.max, b.max);
  }
  // Its upper half: the chase camera shows the vehicle in the lower middle, where the
  // engine-start button may cover the middle of a tall one.
  Vec3 centre = all.center() + Vec3(0, all.extents().y * 0.5f, 0);
  Camera* camera = Camera::main(engine);
  ASSERT_TRUE(camera);
  Vec3 s = camera->world_to_screen_point(centre, 1280, 720);
  Vec2 on_screen(s.x, 720 - s.y);  // pictures count rows from the top
  EXPECT_GT(s.z, 0);
  EXPECT_NEAR(on_screen.x, 640, 1280 * 0.15f);
  EXPECT_NEAR(on_screen.y, 400, 720 * 0.2f);
  for (MeshRenderer* r : parts) r->set_enabled(false);
  Picture no_vehicle = render();
  for (MeshRenderer* r : parts) r->set_enabled(true);
  EXPECT_GT(changed(full, no_vehicle, around(on_screen, 0.04f, 1280, 720)), 0.6f);
  EXPECT_LT(changed(full, no_vehicle, {0, 0, 0.25f, 0.25f}), 0.01f);

  // The controls: the engine-start button is on, where its rectangle lies.
  auto* rig = engine.find_object_of_type<CustomCamera>();
  ASSERT_TRUE(rig);
  GameObject* start_button = rig->EngineOnButton.get();
  ASSERT_TRUE(start_button);
  EXPECT_TRUE(start_button->active_in_hierarchy());
  auto geometry = compute_ui_geometry(*start_button, {1280, 720});
  ASSERT_TRUE(geometry);
  ScreenRect rect = geometry->screen_bounds();
  std::vector<Canvas*> canvases = engine.find_objects_of_type<Canvas>();
  for (Canvas* c : canvases) c->set_enabled(false);
  Picture no_ui = render();
  PictureRegion button{rect.x / 1280, rect.y / 720, (rect.x + rect.width) / 1280, (rect.y + rect.height) / 720};
  EXPECT_GT(changed(full, no_ui, button), 0.2f);  // a triangle in its square
  // Where the scene puts no control, the UI changes nothing.
  EXPECT_LT(changed(full, no_ui, {0.3f, 0.3f, 0.4f, 0.45f}), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DriveSceneFrame,
                         ::testing::Values(Drive{"Offroad", 2, 0, {0.3f, 0.12f, 0.7f, 0.3f}, 0.9f},
                                           // The stunt course is framed from higher up: hills fill most of the top.
                                           Drive{"StuntMode", 1, 0, {0, 0, 1, 0.06f}, 0.15f}),
                         [](const auto& info) { return std::string(info.param.mode == 1 ? "StuntMode" : "Offroad"); });

// The rig's reflection camera: it turns with the main camera, draws the scene's reflection a
// few times a second, and the paint and water mirror it only slightly.
TEST_F(DriveSceneTest, TheReflectionCameraFollowsTheMainCameraAndTheSceneMirrorsItsPicture) {
  ASSERT_TRUE(load("Offroad", 2, 0));
  run(6);
  GameObject* reflection = engine.find("CameraRig/Reflection Camera");
  ASSERT_TRUE(reflection);
  Camera* camera = reflection->get_component<Camera>();
  ASSERT_TRUE(camera);
  RenderSettings* settings = RenderSettings::find(engine);
  ASSERT_TRUE(settings && settings->reflection_texture);
  TexturePtr reflection_texture = settings->reflection_texture;
  EXPECT_EQ(camera->target_texture, reflection_texture);

  renderer->set_quality_level(2);
  engine.run_frames(15);  // a quarter of a second, drawn: the camera draws once or twice
  const int64_t drawn = reflection_texture->capture().count;
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 4);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Its yaw is the main camera's, its pitch its own.
  GameObject* main = engine.find_with_tag("MainCamera");
  ASSERT_TRUE(main);
  // (at most a frame behind while the chase camera still eases in)
  auto same_angle = [](float a, float b) { return std::abs(std::remainder(a - b, 360.f)) < 2.f; };
  EXPECT_TRUE(same_angle(reflection->transform().euler_angles().y, main->transform().euler_angles().y))
      << reflection->transform().euler_angles().y << " against " << main->transform().euler_angles().y;
  EXPECT_TRUE(same_angle(reflection->transform().euler_angles().x, -8)) << reflection->transform().euler_angles().x;

  Picture mirrored = render();
  settings->reflection_texture = nullptr;  // the paint mirrors the sky's colour
  Picture plain = render();
  settings->reflection_texture = reflection_texture;
  write_png(::testing::TempDir() + "drive_scene_reflection.png", mirrored);
  // The vehicle shows it, yet still reads as its colour: the reflection changes it a little.
  PictureRegion vehicle{0.4f, 0.55f, 0.6f, 0.75f};
  Color a = mean_color(plain, vehicle), b = mean_color(mirrored, vehicle);
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.01f);
  EXPECT_LT(changed(plain, mirrored, vehicle), 0.5f);
}

}  // namespace
}  // namespace offroad
