// The level gallery's high view: the whole route of the level being played fits the picture.
#include "camera/CourseOverview.h"
#include "drive/drive_scene_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"

namespace offroad::test {
namespace {

// The pointers are filled in by build() and refer to objects the engine owns. played_route stays
// null when build() is told to leave the route out.
struct CourseOverviewTest : DriveTest {
  GameObject* view = nullptr;
  GameObject* played_route = nullptr;
  RenderSettings* look = nullptr;

  // Two level groups; only the second is played. Its route is a long thin S, far from the origin.
  void build(bool with_route = true) {
    Scene& scene = engine.create_object("Anchor").scene();
    GameObject& settings = scene.create_object("RenderSettings");
    look = settings.add_component<RenderSettings>();
    look->fog = true;
    look->fog_density = 0.0035f;
    GameObject& levels = scene.create_object("Levels");
    GameObject& idle = scene.create_object("Level0", &levels);
    idle.set_active(false);
    GameObject& idle_route = scene.create_object("Route", &idle);
    // A decoy: counting this point of the inactive level would stretch the framed area far away
    // from the played route.
    scene.create_object("P0", &idle_route).transform().set_position({-900, 0, -900});
    GameObject& played = scene.create_object("Level1", &levels);
    if (with_route) {
      played_route = &scene.create_object("Route", &played);
      for (int i = 0; i <= 40; ++i) {
        // z runs from -200 to 400 in steps of 15, x swings between about 240 and 360, and y climbs
        // from 10 to 30.
        const float z = -200.f + 15.f * i;
        scene.create_object("P" + std::to_string(i), played_route)
            .transform()
            .set_position({300.f + 60.f * std::sin(z / 60.f), 10.f + i * 0.5f, z});
      }
    }
    view = &scene.create_object("CourseOverview");
    Camera* camera = view->add_component<Camera>();
    camera->field_of_view = 50;
    camera->far_clip_plane = 900;
    // Starts off, so an enabled camera later can only be the work of Show().
    camera->set_enabled(false);
    view->add_component<CourseOverview>();
    // Waking waits until the whole tree exists, with the view last, so whatever CourseOverview
    // looks up on waking is already there.
    engine.awaken(settings);
    engine.awaken(levels);
    engine.awaken(*view);
  }
  Camera* camera() { return view->get_component<Camera>(); }
};

TEST_F(CourseOverviewTest, ShowFramesTheWholePlayedRouteAndHideGivesTheViewBack) {
  build();
  view->get_component<CourseOverview>()->Show();
  ASSERT_TRUE(camera()->enabled());
  for (const auto& point : played_route->children()) {
    const Vec3 v = camera()->world_to_viewport_point(point->transform().position(), 1920, 1080);
    // A point behind the camera can still project into the 0 to 1 range, so depth is checked as
    // well as x and y.
    EXPECT_GT(v.z, 0.f) << point->name();
    EXPECT_LE(camera()->near_clip_plane, v.z);
    EXPECT_LT(v.z, camera()->far_clip_plane) << point->name();
    EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << point->name() << " at " << v.x << ", " << v.y;
  }
  // Looking down from above, not along the ground.
  EXPECT_GT(view->transform().position().y, 150.f);
  EXPECT_LT(look->fog_density, 0.001f);

  view->get_component<CourseOverview>()->Hide();
  EXPECT_FALSE(camera()->enabled());
  EXPECT_FLOAT_EQ(look->fog_density, 0.0035f);
}

// Level1 is active but has no Route, while the inactive Level0 still has one. Show() must not fall
// back to that one, and must leave the fog alone too.
TEST_F(CourseOverviewTest, WithoutARouteTheCameraStaysOff) {
  build(false);
  view->get_component<CourseOverview>()->Show();
  EXPECT_FALSE(camera()->enabled());
  EXPECT_FLOAT_EQ(look->fog_density, 0.0035f);
}

}  // namespace
}  // namespace offroad::test
