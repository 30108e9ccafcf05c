/*
 * Puts the physics world and the vehicle services on one engine, physics first.
 */
#include "platform/vehicle/vehicle.h"

#include "platform/physics/physics_world.h"

namespace offroad {

void install_vehicle_services(Engine& engine) {
  PhysicsWorld::install(engine);
  MobileInputProvider::install(engine);
  VehicleSettings::install(engine);
  VehicleSceneManager::install(engine);
}

}  // namespace offroad
