#pragma once
// The vehicle controller package's settings for one engine (a service): how the player
// controls vehicles (controller type, mobile control type, tilt sensitivity) and the
// driving-behaviour preset every vehicle uses unless it overrides it.
//
//   VehicleSettings& settings = VehicleSettings::install(engine);  // defaults
//   VehicleSettings::find(engine)->set_behavior_type(3);          // drift
#include <array>
#include <string>

#include "platform/core/core.h"

namespace offroad {

enum class ControllerType { Keyboard = 0, Mobile = 1, Gamepad = 2, Custom = 3 };
enum class MobileControlType { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
enum class BehaviorType { Simulator = 0, Racing = 1, SemiArcade = 2, Drift = 3, Fun = 4, Custom = 5 };

// A driving-behaviour preset: multipliers and helpers laid over a vehicle's own settings.
struct DrivingBehavior {
  const char* name = "Custom";
  float forward_grip = 1;        // × the tyres' longitudinal grip
  float side_grip = 1;           // × lateral grip, front axle
  float rear_side_grip = 1;      // × lateral grip, rear axle
  float steer_angle = 1;         // × maximum steering angle
  float high_speed_steer = 1;    // × the steering angle left at high speed
  float steer_speed = 1;         // × how fast the wheels turn
  float stability = -1;          // yaw damping and heading alignment 0..1 (-1: the vehicle's own)
  float counter_steer = 0;       // 0..1: steers against a slide by itself
  float traction_control = 0;    // 0..1: less drive while the driven wheels spin
  float air_control = -1;        // 0..1 (-1: the vehicle's own)
  bool self_righting = true;
  float downforce = 1;           // × downforce
  float anti_roll = 1;           // × anti-roll stiffness
  float torque = 1;              // × engine torque
  float max_angular_velocity = 8;  // rad/s cap on the body on the ground
};

class VehicleSettings {
 public:
  static VehicleSettings& install(Engine& engine);
  static VehicleSettings* find(Engine& engine);

  ControllerType controller_type = ControllerType::Mobile;
  MobileControlType mobile_control_type = MobileControlType::TouchScreen;
  float tilt_sensitivity = 2.5f;
  BehaviorType behavior_type = BehaviorType::SemiArcade;
  // Scene-object name of the package's on-screen controls canvas.
  std::string controls_canvas_name = "VehicleControlsCanvas";
  int camera_mode_count = 3;  // modes the player camera cycles through

  bool mobile_controller() const { return controller_type == ControllerType::Mobile; }
  // 0..3; other values are ignored (returns false).
  bool set_mobile_control_type(int index);
  // 0..5; other values are ignored (returns false).
  bool set_behavior_type(int index);
  const DrivingBehavior& behavior() const { return preset(static_cast<int>(behavior_type)); }
  // The preset of an index (Custom for anything out of 0..5).
  static const DrivingBehavior& preset(int index);
  // Reads "vehicle.controller_type", "vehicle.mobile_control_type",
  // "vehicle.tilt_sensitivity", "vehicle.behavior_type", "vehicle.controls_canvas_name"
  // from the application settings when present; bad values keep the defaults.
  void load(const Settings& settings);
};

}  // namespace offroad
