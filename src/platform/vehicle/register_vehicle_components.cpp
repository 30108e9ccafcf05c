/*
 * Describes the vehicle components to a TypeRegistry, tying a string name to each type and to the
 * member pointers of its fields and operations. The calls chain, so each field or operation
 * belongs to the type named by the add call before it. The engine sound registers through its own
 * function, called first.
 */
#include "platform/vehicle/register_vehicle_components.h"

#include "platform/vehicle/vehicle_engine_sound.h"

#include "platform/core/type_registry.h"
#include "platform/vehicle/vehicle.h"

namespace offroad {

void register_vehicle_components(TypeRegistry& registry) {
  register_vehicle_engine_sound(registry);
  // The strings are the names the registry knows, separate from the C++ members: renaming a member
  // leaves its string as it was, and changing a string changes the registered name. Operations
  // here take no arguments.
  registry.add<VehicleController>("VehicleController")
      .field("chassis", &VehicleController::chassis)
      .field("motor", &VehicleController::motor)
      .field("transmission", &VehicleController::transmission)
      .field("brakes", &VehicleController::brakes)
      .field("steering", &VehicleController::steering)
      .field("handling", &VehicleController::handling)
      .field("boost", &VehicleController::boost)
      .field("behavior_override", &VehicleController::behavior_override)
      .field("engine_running", &VehicleController::engine_running)
      .field("auto_start_on_throttle", &VehicleController::auto_start_on_throttle)
      .field("engine_sound_base_volume", &VehicleController::engine_sound_base_volume)
      .field("automatic_input", &VehicleController::automatic_input)
      .field("can_control", &VehicleController::can_control)
      .field("external_controller", &VehicleController::external_controller)
      .field("use_boost", &VehicleController::use_boost)
      .field("player_vehicle", &VehicleController::player_vehicle)
      .operation("start_engine", &VehicleController::start_engine)
      .operation("kill_engine", &VehicleController::kill_engine)
      .operation("reset_upright", &VehicleController::reset_upright)
      .operation("shift_up", &VehicleController::shift_up)
      .operation("shift_down", &VehicleController::shift_down);

  // Only the set-up values are listed. The state the vehicle works out for a wheel, such as its
  // load, torques and spin, is not registered.
  registry.add<WheelCollider>("WheelCollider")
      .field("radius", &WheelCollider::radius)
      .field("width", &WheelCollider::width)
      .field("suspension_distance", &WheelCollider::suspension_distance)
      .field("target_position", &WheelCollider::target_position)
      .field("spring", &WheelCollider::spring)
      .field("damper", &WheelCollider::damper)
      .field("forward_friction", &WheelCollider::forward_friction)
      .field("side_friction", &WheelCollider::side_friction)
      .field("axle", &WheelCollider::axle)
      .field("mass", &WheelCollider::mass);

  // Registered by name alone, with no fields or operations.
  registry.add<MobileInputCanvas>("MobileInputCanvas");
  registry.add<VehicleCamera>("VehicleCamera").operation("next_mode", &VehicleCamera::next_mode);
}

}  // namespace offroad
