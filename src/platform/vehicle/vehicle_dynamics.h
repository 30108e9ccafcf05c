#pragma once
// The physics of one vehicle inside the Bullet step (used by VehicleController only): a
// btRaycastVehicle whose wheels find the ground with rays that skip triggers and the
// vehicle itself, springs with a preload that puts the body at ride height, anti-roll
// bars, and a tyre model with separate forward and side grip limited by a friction
// ellipse. Static friction predicts the step's gravity so that a braked vehicle does not
// creep down a slope.
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/core.h"

namespace offroad {

class PhysicsWorld;
class VehicleController;
class WheelCollider;

class VehicleDynamics final : public btRaycastVehicle {
 public:
  VehicleDynamics(VehicleController& controller, PhysicsWorld& world, btRigidBody& chassis,
                  std::vector<WheelCollider*> wheels);
  ~VehicleDynamics() override;

  void updateVehicle(btScalar step) override;

  const std::vector<WheelCollider*>& wheels() const { return wheels_; }
  PhysicsWorld& world() const { return world_; }

 private:
  class Raycaster;
  struct Contact;
  void cast_wheels(const btTransform& chassis, const btVector3& com_local);
  void apply_suspension(float dt);
  void apply_anti_roll(float dt);
  void apply_friction(float dt);
  void spin_wheels(float dt);

  VehicleController& controller_;
  PhysicsWorld& world_;
  std::unique_ptr<Raycaster> raycaster_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Contact> contacts_;
};

}  // namespace offroad
