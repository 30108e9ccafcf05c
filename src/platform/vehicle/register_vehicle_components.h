#pragma once
// Registers the vehicle component types and their fields: VehicleController,
// WheelCollider, MobileInputCanvas, VehicleCamera.
namespace offroad {
class TypeRegistry;
void register_vehicle_components(TypeRegistry& registry);
}  // namespace offroad
