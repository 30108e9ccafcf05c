#pragma once
// A small engine for the drive-scene tests: a memory preference store, the vehicle
// package's services and every component type of the game registered, so scheduled calls
// and bindings by name work as in a scene.
#include <gtest/gtest.h>

#include "ads/register_ads_components.h"
#include "analytics/register_analytics_components.h"
#include "camera/register_camera_components.h"
#include "drive/register_drive_components.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/register_input_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "platform/ui/register_ui_components.h"
#include "platform/prefs/prefs_store.h"
#include "platform/vehicle/vehicle.h"
#include "progress/progress.h"

namespace offroad::test {

// The component types a drive scene uses.
inline void register_drive_scene_types(TypeRegistry& registry) {
  register_physics_components(registry);
  register_render_components(registry);
  register_ui_components(registry);
  register_input_components(registry);
  register_vehicle_components(registry);
  register_analytics_components(registry);
  register_ads_components(registry);
  register_camera_components(registry);
  register_drive_components(registry);
}

// The engine of one test (several can live side by side).
struct DriveWorld {
  DriveWorld() {
    reset_static_flags();
    register_drive_scene_types(engine.registry());
    prefs = &engine.services().add(std::make_unique<PrefsStore>());
    install_vehicle_services(engine);
    Input::install(engine);
    provider = MobileInputProvider::find(engine);
  }

  GameObject& make(const std::string& name, GameObject* parent = nullptr, Vec3 position = {0, 0, 0}) {
    GameObject& o = engine.create_object(name, parent);
    o.transform().set_position(position);
    return o;
  }
  // Frames of 1/60 s for `seconds` of game time.
  void run(double seconds) { engine.run_frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  Engine engine;
  PrefsStore* prefs = nullptr;
  MobileInputProvider* provider = nullptr;
};

template <class World = DriveWorld>
struct WorldTest : ::testing::Test, World {};
using DriveTest = WorldTest<>;

}  // namespace offroad::test
