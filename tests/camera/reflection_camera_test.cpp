// The reflection camera headless: its limiter lets it draw at most FPS times a second of game
// time (none while the game is paused), and it turns its yaw with the main camera's while
// keeping its own pitch and roll.
#include <algorithm>
#include <cmath>

#include "camera/ReflectionCamLimiter.h"
#include "camera/RotateToCamera.h"
#include "drive/drive_scene_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace offroad::test {
namespace {

struct ReflectionCameraTest : DriveTest {
  GameObject* main_camera = nullptr;
  GameObject* reflection = nullptr;

  void build(float fps, bool with_main_camera = true) {
    Renderer::install(engine, RendererKind::Null);
    if (with_main_camera) {
      main_camera = &make("MainCamera");
      main_camera->set_tag("MainCamera");
      main_camera->add_component<Camera>();
    }
    reflection = &make("Reflection Camera");
    reflection->transform().set_euler_angles({-8, 0, 0});
    Camera* camera = reflection->add_component<Camera>();
    camera->target_texture = Texture::render_target(32, 16);
    reflection->add_component<ReflectionCamLimiter>()->FPS = fps;
    reflection->add_component<RotateToCamera>();
  }
  Camera& camera() { return *reflection->get_component<Camera>(); }

  // The game times at which the camera drew, frame by frame at 60 frames a second.
  std::vector<double> draw_times(double seconds) {
    std::vector<double> times;
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      int64_t before = camera().render_count();
      engine.run_frames(1);
      if (camera().render_count() > before) times.push_back(engine.time().time);
    }
    return times;
  }
};

TEST_F(ReflectionCameraTest, DrawsAtMostFpsTimesASecondOfGameTime) {
  for (float fps : {5.f, 2.f, 12.f}) {
    SCOPED_TRACE(fps);
    build(fps);
    std::vector<double> times = draw_times(3);
    // At once, then every 1/FPS s: never more than FPS in any second, and none skipped.
    EXPECT_LE(static_cast<double>(times.size()), fps * 3 + 1);
    EXPECT_GE(static_cast<double>(times.size()), fps * 3 - 1);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 1.0 / fps - 1.0 / 120);
    // Between pictures the camera is off.
    EXPECT_FALSE(camera().enabled());
    engine.destroy(reflection);
    engine.destroy(main_camera);
    engine.run_frames(1);
  }
}

TEST_F(ReflectionCameraTest, DrawsNothingWhileTheGameIsPaused) {
  build(5);
  draw_times(0.5);
  engine.time().time_scale = 0;
  EXPECT_TRUE(draw_times(2).empty());
  engine.time().time_scale = 1;
  EXPECT_FALSE(draw_times(1).empty());
}

TEST_F(ReflectionCameraTest, TurnsWithTheMainCamerasYawKeepingItsOwnPitchAndRoll) {
  build(5);
  engine.run_frames(1);
  for (float yaw : {70.f, 181.f, 300.f}) {
    main_camera->transform().set_euler_angles({25, yaw, 4});
    engine.run_frames(1);
    Vec3 e = reflection->transform().euler_angles();
    auto same_angle = [](float a, float b) { return std::abs(std::remainder(a - b, 360.f)) < 0.05f; };
    EXPECT_TRUE(same_angle(e.y, yaw)) << e.y << " for " << yaw;
    EXPECT_TRUE(same_angle(e.x, -8)) << e.x;
    EXPECT_TRUE(same_angle(e.z, 0)) << e.z;
  }
}

TEST_F(ReflectionCameraTest, WithoutAMainCameraSaysSoEveryFrame) {
  LogCapture capture;
  capture.set_forward(false);
  build(5, false);
  engine.run_frames(3);
  const std::vector<std::string>& lines = capture.lines();
  auto said = std::count(lines.begin(), lines.end(),
                           "Could not find Main Camra. Please add a Main Camera or set it manually for -Reflection Camera- "
                           "gameobject.");
  EXPECT_EQ(said, 3);
}

}  // namespace
}  // namespace offroad::test
