#pragma once
// The vehicle area: the drivable vehicle (VehicleController, WheelCollider), the mobile
// input provider and the vehicle controller package's settings and registry.
#include "platform/vehicle/mobile_input_canvas.h"
#include "platform/vehicle/mobile_input_provider.h"
#include "platform/vehicle/register_vehicle_components.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_records.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/wheel_collider.h"

namespace offroad {
class Engine;
// Adds the physics world (when missing), the input provider, the package settings
// (defaults, then the application settings) and the registry to the engine.
void install_vehicle_services(Engine& engine);
}  // namespace offroad
