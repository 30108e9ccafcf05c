/*
 * Holds the engine-wide driving options and the table of behaviour presets. install creates the
 * settings once and fills them from the application settings through load; behavior() later turns
 * the chosen type into a row of the table by way of preset. The setters and load check a value
 * before storing it, so a rejected one leaves the earlier value in place.
 */
#include "platform/vehicle/vehicle_settings.h"

#include <array>

namespace offroad {

namespace {

// The driving-behaviour presets, in BehaviorType order.
const std::array<DrivingBehavior, 6>& presets() {
  // Built on the first call and kept for the rest of the run, so the references preset hands out
  // stay valid. The row order must match the BehaviorType values, because preset uses them as
  // indices.
  static const std::array<DrivingBehavior, 6> table = [] {
    // Each row starts from DrivingBehavior's member defaults, so a field that a block leaves out
    // keeps, for instance, a grip factor of 1 or a stability of -1.
    std::array<DrivingBehavior, 6> p{};
    // Simulator: the tyres as they are, no helpers, no steering in the air.
    p[0].name = "Simulator";
    p[0].steer_speed = 0.8f;
    // Zero turns the helper off; the default of -1 would bring in the vehicle's own value instead.
    p[0].stability = 0;
    p[0].air_control = 0;
    p[0].self_righting = false;
    p[0].max_angular_velocity = 12;
    // Racing: a little more grip, planted at speed by downforce, traction control.
    p[1].name = "Racing";
    p[1].forward_grip = 1.1f;
    p[1].side_grip = 1.15f;
    p[1].rear_side_grip = 1.15f;
    p[1].steer_angle = 0.9f;
    p[1].high_speed_steer = 0.9f;
    p[1].steer_speed = 1.1f;
    p[1].stability = 0.35f;
    p[1].counter_steer = 0.1f;
    p[1].traction_control = 0.5f;
    p[1].air_control = 0.2f;
    p[1].downforce = 2;
    p[1].anti_roll = 1.3f;
    p[1].torque = 1.05f;
    p[1].max_angular_velocity = 8;
    // Semi-arcade: forgiving, keeps its line, some air control.
    p[2].name = "SemiArcade";
    p[2].forward_grip = 1.05f;
    p[2].side_grip = 1.1f;
    p[2].rear_side_grip = 1.1f;
    p[2].high_speed_steer = 1.15f;
    p[2].steer_speed = 1.2f;
    p[2].stability = 0.5f;
    p[2].counter_steer = 0.25f;
    p[2].traction_control = 0.4f;
    p[2].air_control = 0.5f;
    p[2].downforce = 1.5f;
    p[2].anti_roll = 1.2f;
    p[2].max_angular_velocity = 7;
    // Drift: the rear lets go, the front catches it.
    p[3].name = "Drift";
    // side_grip stays at 1, so the rear axle's lateral grip is scaled 14% lower than the front's.
    p[3].rear_side_grip = 0.86f;
    p[3].steer_angle = 1.15f;
    p[3].high_speed_steer = 1.3f;
    p[3].steer_speed = 1.3f;
    p[3].stability = 0.25f;
    p[3].counter_steer = 0.7f;
    p[3].air_control = 0.4f;
    p[3].anti_roll = 1.1f;
    p[3].torque = 1.15f;
    p[3].max_angular_velocity = 9;
    // Fun: lots of grip and power, flies straight and lands upright.
    p[4].name = "Fun";
    p[4].forward_grip = 1.2f;
    p[4].side_grip = 1.25f;
    p[4].rear_side_grip = 1.25f;
    p[4].steer_angle = 1.1f;
    p[4].high_speed_steer = 1.4f;
    p[4].steer_speed = 1.4f;
    p[4].stability = 0.7f;
    p[4].counter_steer = 0.35f;
    p[4].traction_control = 0.7f;
    p[4].air_control = 0.9f;
    p[4].downforce = 2.5f;
    p[4].anti_roll = 1.5f;
    p[4].torque = 1.25f;
    p[4].max_angular_velocity = 6;
    // Custom: the vehicle's own settings untouched.
    p[5].name = "Custom";
    p[5].max_angular_velocity = 10;
    return p;
  }();
  return table;
}

}  // namespace

VehicleSettings& VehicleSettings::install(Engine& engine) {
  // A repeated install returns the same object without loading again, so changes made while
  // running survive it.
  if (VehicleSettings* existing = find(engine)) return *existing;
  VehicleSettings& s = engine.services().add(std::make_unique<VehicleSettings>());
  s.load(engine.settings());
  return s;
}

VehicleSettings* VehicleSettings::find(Engine& engine) { return engine.services().get<VehicleSettings>(); }

bool VehicleSettings::set_mobile_control_type(int index) {
  if (index < 0 || index > 3) return false;
  mobile_control_type = static_cast<MobileControlType>(index);
  return true;
}

bool VehicleSettings::set_behavior_type(int index) {
  if (index < 0 || index > 5) return false;
  behavior_type = static_cast<BehaviorType>(index);
  return true;
}

const DrivingBehavior& VehicleSettings::preset(int index) {
  // Must come before the cast below: -1 as a size_t would be a huge index. Both -1 and 6 end up at
  // row 5.
  if (index < 0 || index > 5) index = static_cast<int>(BehaviorType::Custom);
  return presets()[static_cast<size_t>(index)];
}

void VehicleSettings::load(const Settings& settings) {
  // The current value serves as the fallback, so a missing key stores back what was already there.
  // The other reads below work the same way.
  int controller = settings.get<int>("vehicle.controller_type", static_cast<int>(controller_type));
  if (controller >= 0 && controller <= 3) controller_type = static_cast<ControllerType>(controller);
  // The result can be ignored, since the setter leaves the field alone when the index is out of
  // range.
  set_mobile_control_type(settings.get<int>("vehicle.mobile_control_type", static_cast<int>(mobile_control_type)));
  float tilt = settings.get<float>("vehicle.tilt_sensitivity", tilt_sensitivity);
  // NaN fails both comparisons, so it is refused along with values out of range.
  if (tilt >= 0 && tilt <= 100) tilt_sensitivity = tilt;
  set_behavior_type(settings.get<int>("vehicle.behavior_type", static_cast<int>(behavior_type)));
  std::string canvas = settings.get_string("vehicle.controls_canvas_name", controls_canvas_name);
  if (!canvas.empty()) controls_canvas_name = canvas;
  int modes = settings.get<int>("vehicle.camera_mode_count", camera_mode_count);
  if (modes >= 1 && modes <= 16) camera_mode_count = modes;
}

}  // namespace offroad
