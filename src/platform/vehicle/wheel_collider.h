#pragma once
// One wheel of a VehicleController, on a child object of the vehicle. The child's authored
// local position is the wheel centre at ride height (the vehicle standing on flat ground);
// while driving the vehicle moves, steers and spins this object so that a renderer can
// draw the wheel with it. The wheel touches the ground with a ray down its suspension (it
// is not a Collider and takes no part in trigger events).
//
// forward_friction and side_friction scale the tyre's longitudinal and lateral grip: 4 is
// full grip on firm ground; mud sets 0.12 forward and 1 sideways.
#include "platform/core/core.h"
#include "platform/physics/collider.h"

namespace offroad {

class VehicleController;

enum class WheelAxle { Auto = 0, Front = 1, Rear = 2 };  // Auto: by position along the vehicle

class WheelCollider : public Component {
 public:
  // --- Settings (registered fields) ---
  float radius = 0.4f;
  float width = 0.3f;                // for drawing
  float suspension_distance = 0.3f;  // total travel, metres
  float target_position = 0.5f;      // 0..1: where in its travel the wheel rides at rest (1 = fully up)
  float spring = 40000;              // N/m
  float damper = 4200;               // N·s/m
  float forward_friction = 4;
  float side_friction = 4;
  WheelAxle axle = WheelAxle::Auto;
  float mass = 20;                   // kg, for how fast it spins up

  // --- State after the last physics step ---
  bool is_grounded() const { return grounded_; }
  // 0 = fully extended .. 1 = fully compressed.
  float compression() const { return compression_; }
  float suspension_force() const { return suspension_force_; }  // N
  float rpm() const;
  float steer_angle() const { return steer_angle_; }  // degrees, positive to the right
  // Slip of the tyre: forward in m/s (wheel surface against ground), sideways in m/s.
  float forward_slip() const { return forward_slip_; }
  float side_slip() const { return side_slip_; }
  Vec3 contact_point() const { return contact_point_; }
  Vec3 contact_normal() const { return contact_normal_; }
  Collider* ground_collider() const { return ground_.get(); }
  bool is_front() const { return front_; }
  bool is_left() const { return left_; }
  // The wheel centre's rest position in the vehicle's local space.
  Vec3 rest_position() const { return rest_position_; }
  VehicleController* vehicle() const;

 private:
  friend class VehicleController;
  friend class VehicleDynamics;
  Handle<VehicleController> vehicle_;
  Handle<Collider> ground_;
  Vec3 rest_position_{0, 0, 0};
  bool rest_captured_ = false;
  bool grounded_ = false;
  bool front_ = false;
  bool left_ = false;
  bool steered_ = false;
  bool powered_ = false;
  bool handbraked_ = false;
  float compression_ = 0;
  float suspension_length_ = 0;  // hard point to wheel centre
  float suspension_force_ = 0;
  float angular_velocity_ = 0;   // rad/s, positive rolling forward
  float spin_ = 0;               // radians, for drawing
  float steer_angle_ = 0;
  float forward_slip_ = 0;
  float side_slip_ = 0;
  Vec3 contact_point_{0, 0, 0};
  Vec3 contact_normal_{0, 1, 0};
  float static_load_ = 0;        // N this wheel carries standing on flat ground
  // Per-step inputs from the controller.
  float drive_torque_ = 0;
  float brake_torque_ = 0;
  float grip_scale_ = 1;         // driving behaviour's grip on this axle (lateral)
};

}  // namespace offroad
