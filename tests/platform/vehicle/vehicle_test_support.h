/*
 * Shared base for the vehicle tests. Its constructor registers the component types, installs the
 * services and then looks up the pointers that tests use to reach them. Ground and vehicles are
 * created on request, and time moves when a test runs frames.
 */
#pragma once
// An engine with the physics world and the vehicle services, flat ground and a vehicle.
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace offroad::test {

struct VehicleFixture : ::testing::Test {
  Engine engine;
  // Borrowed from the engine by the lookups in the constructor; the fixture does not delete them.
  PhysicsWorld* world = nullptr;
  MobileInputProvider* input = nullptr;
  VehicleSettings* settings = nullptr;

  VehicleFixture() {
    register_physics_components(engine.registry());
    register_vehicle_components(engine.registry());
    install_vehicle_services(engine);
    world = PhysicsWorld::find(engine);
    input = MobileInputProvider::find(engine);
    settings = VehicleSettings::find(engine);
  }

  GameObject& ground(float size = 2000) {
    GameObject& g = engine.create_object("Ground");
    // Half the box's height of 1 below zero puts its top at y = 0, just under the default vehicle
    // height of 0.02.
    g.transform().set_position({0, -0.5f, 0});
    g.add_component<BoxCollider>()->size = {size, 1, size};
    return g;
  }

  VehicleController& vehicle(const Vec3& position = {0, 0.02f, 0}, const Quat& rotation = quat_identity,
                             const char* name = "Car") {
    GameObject& o = engine.create_object(name);
    o.transform().set_position_and_rotation(position, rotation);
    return *o.add_component<VehicleController>();
  }

  // Seconds of game time at 60 frames a second.
  void run(float seconds) { engine.run_frames(static_cast<int>(seconds * 60 + 0.5f)); }
  static Vec3 position(const VehicleController& v) { return v.transform().position(); }
};

}  // namespace offroad::test
