#pragma once
// A whole game engine (every component type, the preference store, physics, vehicle and
// input services, silent audio) with the OpenGL renderer on an offscreen window, loading
// the game's scene files. Tests skip, saying why, where no GL 3.3 context can be made.
#include <gtest/gtest.h>

#include "ads/register_ads_components.h"
#include "analytics/register_analytics_components.h"
#include "camera/register_camera_components.h"
#include "drive/register_drive_components.h"
#include "menu/register_rewards_settings_components.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/register_input_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/register_ui_components.h"
#include "platform/vehicle/vehicle.h"

namespace offroad {

class DriveSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window = Window::open_offscreen(1280, 720, &why);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here (" << why << "): the drive scene is not drawn";
    TypeRegistry& r = engine.registry();
    register_physics_components(r);
    register_render_components(r);
    register_audio_components(r);
    register_ui_components(r);
    register_input_components(r);
    register_vehicle_components(r);
    register_analytics_components(r);
    register_ads_components(r);
    register_camera_components(r);
    register_drive_components(r);
    register_rewards_settings_components(r);  // the pause dialog's settings and sound manager
    prefs = &engine.services().add(std::make_unique<PrefsStore>());
    install_vehicle_services(engine);
    Input::install(engine);
    Audio::install(engine, AudioKind::Null);
    renderer = &Renderer::install(engine, RendererKind::Gl, window.get());
    loader = std::make_unique<SceneFileLoader>(engine, default_shipped_data_dir());
    loader->install();
  }
  void TearDown() override { Renderer::uninstall(engine); }

  // The drive scene as the menu leaves it: mode, level (mode 2 uses "SelectedLevelIndex1").
  bool load(const std::string& scene, int mode, int level) {
    prefs->set_int("SelectedModeIndex", mode);
    prefs->set_int(mode == 1 ? "SelectedLevelIndex" : "SelectedLevelIndex1", level);
    return engine.scenes().load_scene_now(scene);
  }
  // Game time passes without drawing every frame (pictures are made when asked for).
  void run(double seconds) {
    engine.remove_system(*renderer);
    engine.run_frames(static_cast<int>(seconds * 60 + 0.5));
    engine.add_system(*renderer);
  }
  Picture render() {
    std::string error;
    auto picture = renderer->render_to_image(1280, 720, &error);
    EXPECT_TRUE(picture) << error;
    return picture ? *picture : Picture{};
  }

  Engine engine;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  PrefsStore* prefs = nullptr;
  std::unique_ptr<SceneFileLoader> loader;
};

}  // namespace offroad
