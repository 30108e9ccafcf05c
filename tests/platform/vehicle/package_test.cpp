/*
 * Exercises the vehicle package from outside: presets and settings, the scene manager, the
 * on-screen canvas, field reading with template copies, and wheel motion. Most tests share the
 * fixture's engine and its looked-up services, change one thing through the public calls and run
 * frames where the effect needs time. The sliding comparison builds an engine of its own for each
 * run instead.
 */
#include <set>

#include <gtest/gtest.h>

#include "vehicle_test_support.h"

namespace offroad::test {
namespace {

using Package = VehicleFixture;

TEST_F(Package, PresetsAreDistinctAndOutOfRangeChoicesAreIgnored) {
  // The set drops duplicates, so a size of six proves that no two of the presets 0 to 5 share a
  // name.
  std::set<std::string> names;
  for (int i = 0; i < 6; ++i) names.insert(VehicleSettings::preset(i).name);
  EXPECT_EQ(names.size(), 6u);
  EXPECT_STREQ(VehicleSettings::preset(3).name, "Drift");
  EXPECT_LT(VehicleSettings::preset(3).rear_side_grip, VehicleSettings::preset(3).side_grip);
  EXPECT_EQ(VehicleSettings::preset(0).air_control, 0);
  EXPECT_GT(VehicleSettings::preset(4).air_control, VehicleSettings::preset(2).air_control);
  EXPECT_STREQ(VehicleSettings::preset(42).name, "Custom");

  EXPECT_TRUE(settings->set_behavior_type(3));
  // A refused choice must leave the last accepted one standing: after 3 is taken, 6 and -1 return
  // false and the type is still Drift.
  EXPECT_FALSE(settings->set_behavior_type(6));
  EXPECT_FALSE(settings->set_behavior_type(-1));
  EXPECT_EQ(settings->behavior_type, BehaviorType::Drift);
  EXPECT_TRUE(settings->set_mobile_control_type(2));
  EXPECT_FALSE(settings->set_mobile_control_type(4));
  EXPECT_EQ(settings->mobile_control_type, MobileControlType::SteeringWheel);
  EXPECT_TRUE(settings->mobile_controller());
}

TEST_F(Package, SettingsLoadFromTheApplicationSettingsAndRejectNonsense) {
  // Two entries are bad in different ways: 9 is no known control type and "high" is not a number.
  // They must end at TouchScreen and 2.5 without stopping the good entries beside them from
  // loading.
  Settings app(nlohmann::json::parse(R"({"vehicle": {"controller_type": 0, "mobile_control_type": 9,
      "tilt_sensitivity": "high", "behavior_type": 4, "controls_canvas_name": "RCCCanvas"}})"));
  VehicleSettings s;
  s.load(app);
  EXPECT_EQ(s.controller_type, ControllerType::Keyboard);
  EXPECT_EQ(s.mobile_control_type, MobileControlType::TouchScreen);
  EXPECT_FLOAT_EQ(s.tilt_sensitivity, 2.5f);
  EXPECT_EQ(s.behavior_type, BehaviorType::Fun);
  EXPECT_EQ(s.controls_canvas_name, "RCCCanvas");
}

TEST_F(Package, DrivingBehaviourChangesHowTheVehicleSlides) {
  // Same vehicle, same throw of the wheel at speed: the drift preset ends up more sideways.
  auto slide = [](int preset) {
    // A fresh engine for each call keeps one preset's run from leaving objects or motion behind
    // for the other.
    Engine e;
    register_physics_components(e.registry());
    register_vehicle_components(e.registry());
    install_vehicle_services(e);
    VehicleSettings::find(e)->set_behavior_type(preset);
    GameObject& g = e.create_object("Ground");
    g.transform().set_position({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches from z = -1500
    // to 1500, which leaves a car starting at -1000 a run of 2500 towards +z.
    g.add_component<BoxCollider>()->size = {3000, 1, 3000};
    GameObject& o = e.create_object("Car");
    o.transform().set_position({0, 0.02f, -1000});
    auto* car = o.add_component<VehicleController>();
    car->start_engine();
    car->automatic_input = false;
    car->input.throttle = 1;
    // Six seconds at 60 frames a second build up speed first, because a car that barely moves has
    // little to slide with.
    e.run_frames(360);
    car->input.steer = 1;
    car->input.handbrake = 1;
    float worst = 0;
    for (int i = 0; i < 90; ++i) {
      e.run_frames(1);
      // The inverse rotation turns world velocity into the car's own axes, so x is the sideways
      // part whatever way the car points. The absolute value counts left and right alike, and the
      // peak over the 90 frames is kept.
      Vec3 v = glm::inverse(o.transform().rotation()) * car->rigidbody()->velocity();
      worst = std::max(worst, std::abs(v.x));
    }
    return worst;
  };
  EXPECT_GT(slide(static_cast<int>(BehaviorType::Drift)), slide(static_cast<int>(BehaviorType::Fun)) + 0.5f);
}

TEST_F(Package, TheLastEnabledPlayerVehicleIsActiveAndCameraModesNeedACamera) {
  ground();
  auto* manager = VehicleSceneManager::find(engine);
  VehicleController& first = vehicle({-5, 0.02f, 0}, quat_identity, "First");
  VehicleController& second = vehicle({5, 0.02f, 0}, quat_identity, "Second");
  EXPECT_EQ(manager->active_player_vehicle(), &second);
  // Switching off the newer vehicle hands the role back to the older one at once, with no frame in
  // between; the destroyed vehicle below is checked after a frame has run.
  second.game_object().set_active(false);
  EXPECT_EQ(manager->active_player_vehicle(), &first);
  engine.destroy(&first.game_object());
  engine.run_frames(1);
  EXPECT_EQ(manager->active_player_vehicle(), nullptr);

  EXPECT_FALSE(manager->change_camera());
  GameObject& rig = engine.create_object("Rig");
  auto* cam = rig.add_component<VehicleCamera>();
  EXPECT_EQ(manager->active_player_camera(), &rig);
  EXPECT_TRUE(manager->change_camera());
  EXPECT_EQ(cam->camera_mode(), 1);
  // The mode is 1 here, so two steps go to 2 and then wrap to 0.
  cam->next_mode();
  cam->next_mode();
  EXPECT_EQ(cam->camera_mode(), 0);  // three modes, round again

  EXPECT_EQ(manager->controls_canvas(), nullptr);
  GameObject& canvas = engine.create_object(settings->controls_canvas_name);
  // The canvas must be found while it is inactive, otherwise hidden controls could not be looked
  // up to show them again.
  canvas.set_active(false);
  EXPECT_EQ(manager->controls_canvas(), &canvas);
}

TEST_F(Package, TheInputProvidersCanvasIsSwitchedThroughItsMarker) {
  GameObject& canvas = engine.create_object("MobileControls");
  canvas.add_component<MobileInputCanvas>();
  EXPECT_EQ(input->canvas.get(), &canvas);
  EXPECT_TRUE(input->canvas_enabled());
  input->set_canvas_enabled(false);
  EXPECT_FALSE(canvas.active_self());
  input->set_canvas_enabled(true);
  EXPECT_TRUE(input->canvas_enabled());
  // The provider must notice that its canvas is gone and report it as not enabled, rather than
  // reach for the destroyed object.
  engine.destroy(&canvas);
  engine.run_frames(1);
  EXPECT_FALSE(input->canvas_enabled());
  input->set_canvas_enabled(true);  // nothing to switch: no crash
}

TEST_F(Package, SceneFieldsReadPartiallyAndTemplateCopiesKeepEverySetting) {
  const TypeInfo* type = engine.registry().find("VehicleController");
  ASSERT_NE(type, nullptr);
  GameObject& tmpl = engine.create_object("Jeep");
  tmpl.set_active(false);
  auto* car = tmpl.add_component<VehicleController>();
  struct NoPaths : FieldReader {
    // The fields read here hold plain values, so a call to resolve an object path would be a
    // mistake and fails the test by throwing.
    GameObject* resolve_object(std::string_view) const override { throw FieldError("no paths here"); }
  } reader;
  type->find_field("motor")->read(*car, nlohmann::json::parse(R"({"max_power": 95})"), reader);
  type->find_field("transmission")->read(*car, nlohmann::json::parse(R"({"gear_ratios": [3, 2, 1], "drive": 1})"), reader);
  EXPECT_FLOAT_EQ(car->motor.max_power, 95);
  EXPECT_FLOAT_EQ(car->motor.max_rpm, EngineSettings{}.max_rpm);  // untouched keys keep their values
  EXPECT_EQ(car->transmission.drive, DriveType::RearWheel);
  // A misspelt key and a value of the wrong type both throw, so a typing error in scene data is
  // not silently skipped.
  EXPECT_THROW(type->find_field("motor")->read(*car, nlohmann::json::parse(R"({"max_powr": 1})"), reader), FieldError);
  EXPECT_THROW(type->find_field("motor")->read(*car, nlohmann::json::parse(R"({"max_power": "lots"})"), reader), FieldError);
  auto wheel_type = engine.registry().find("WheelCollider");
  ASSERT_NE(wheel_type, nullptr);
  EXPECT_NE(wheel_type->find_field("forward_friction"), nullptr);

  GameObject* copy = engine.instantiate(tmpl, {0, 5, 0}, quat_identity);
  // The template was kept inactive, so the copy is switched on explicitly before its settings and
  // wheels are inspected.
  copy->set_active(true);
  auto* copied = copy->get_component<VehicleController>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copy->name(), "Jeep(Clone)");
  EXPECT_FLOAT_EQ(copied->motor.max_power, 95);
  EXPECT_EQ(copied->transmission.gear_ratios.size(), 3u);
  EXPECT_EQ(copied->wheels().size(), 4u);
}

TEST_F(Package, WheelObjectsFollowTheSuspensionAndSpinWithTheRoad) {
  ground();
  VehicleController& car = vehicle();
  car.start_engine();
  run(1);
  // The test adds no wheels itself; they are taken from the vehicle after it has run for a second
  // and settled.
  WheelCollider& wheel = *car.wheels().front();
  Vec3 rest = wheel.transform().local_position();
  EXPECT_NEAR(rest.y, wheel.radius, 0.03f);  // standing at ride height
  input->set_gas(1);
  run(1);
  Quat spun = wheel.transform().local_rotation();
  engine.run_frames(3);  // at least one physics step
  EXPECT_GT(quat_angle(spun, wheel.transform().local_rotation()), 1.f);
  EXPECT_GT(wheel.rpm(), 50);
  // Turns per minute times 2 pi / 60 give radians per second, times the radius metres per second,
  // times 3.6 km/h. For example, 100 rpm on a 0.4 m wheel is 10.47 rad/s, 4.19 m/s or about 15.1
  // km/h. The tolerance of 3 leaves room for wheel slip.
  EXPECT_NEAR(wheel.rpm() * 6.2832f / 60 * wheel.radius * 3.6f, car.forward_speed_kmh, 3);
}

}  // namespace
}  // namespace offroad::test
