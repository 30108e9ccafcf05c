#pragma once
// A drivable vehicle on a Bullet raycast vehicle. Put it on the vehicle's root object with
// WheelCollider children (four are made from the chassis size when there are none). It
// adds a Rigidbody (the chassis) and, when the vehicle has no collider, a BoxCollider of
// chassis.size. Handling comes from the settings records below and from the driving
// behaviour preset of VehicleSettings, so different vehicles drive differently.
//
// Inputs: with automatic_input on, each physics step takes its input from the input
// providers (MobileInputProvider: keyboard, gamepad, on-screen controls) merged with what
// give_inputs() handed over this frame; an input game code writes (`input.handbrake = 1`)
// holds for the rest of that frame. With automatic_input off, or driven by an external
// controller, `input` is left to code (the boost button sets full throttle this way).
// can_control false keeps the player's inputs off the vehicle.
//
// At rest with no drive asked of it the body sleeps (no creep, no jitter); any drive
// input, a collision or a teleport wakes it. Positive steer turns right (+x).
//
// The engine does nothing until it runs: start_engine(), or the first throttle when
// auto_start_on_throttle is on.
#include <memory>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_records.h"
#include "platform/vehicle/wheel_collider.h"

namespace offroad {

class VehicleDynamics;
class MobileInputProvider;
class VehicleSettings;
class VehicleSceneManager;
struct DrivingBehavior;

class VehicleController : public Component {
 public:
  VehicleController();
  ~VehicleController() override;

  // --- Settings records (registered fields "chassis", "motor", ...) ---
  ChassisSettings chassis;
  EngineSettings motor;  // the engine: motor.max_power is the maximum power game code may rewrite
  TransmissionSettings transmission;
  BrakeSettings brakes;
  SteeringSettings steering;
  HandlingSettings handling;
  BoostSettings boost;
  int behavior_override = -1;  // -1: the global preset of VehicleSettings; 0..5: this one

  // --- Engine ---
  bool engine_running = false;        // ignition; set in a scene to start running
  bool auto_start_on_throttle = false;
  void start_engine();
  void kill_engine();
  float engine_rpm() const { return rpm_; }
  float engine_load() const { return load_; }  // 0..1, for the engine sound
  float engine_sound_base_volume = 0.6f;        // the audio plays the engine at this volume
  int gear() const { return gear_; }            // -1 reverse, 0 neutral, 1.. forward
  // Manual gear changes (with transmission.automatic off; the automatic ignores them).
  void shift_up();
  void shift_down();

  // --- Input ---
  bool automatic_input = true;
  DriverInput input;
  // The on-screen panel's inputs for this step (used while automatic_input is on): gas and
  // brake 0..1, steer -1..1, handbrake 0..1, nos as the panel gives it (1 = none .. 2.5 = full).
  void give_inputs(float gas, float brake, float steer, float handbrake, float nos);

  // --- Controller package flags ---
  bool can_control = true;            // the player may drive it
  bool external_controller = false;   // driven by something else (autopilot, AI)
  bool use_boost = true;              // boost permitted on this vehicle
  bool player_vehicle = true;         // registers as the active player vehicle when enabled
  bool can_use_boost() const;         // permitted and something left in the tank
  float boost_remaining() const { return boost_tank_; }  // 0..1

  // --- Reported state ---
  float forward_speed_kmh = 0;  // along the vehicle's forward axis; recomputed every step
  float forward_speed() const { return forward_speed_kmh / 3.6f; }  // m/s
  float speed_kmh() const;      // of the body, any direction
  int grounded_wheel_count() const;
  const std::vector<Handle<WheelCollider>>& wheels() const { return wheels_; }
  Rigidbody* rigidbody() const { return body_.get(); }
  float wheelbase() const { return wheelbase_; }
  float track_width() const { return track_; }
  float max_steer_angle() const { return steering.max_angle; }
  const DrivingBehavior& behavior() const;

  // Puts the vehicle back on its wheels where it stands (lifted a little, heading kept).
  void reset_upright();

  void awake() override;
  void on_enable() override;
  void start() override;
  void fixed_update() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class VehicleDynamics;
  void build();
  void collect_wheels();
  void apply_chassis_to_body();
  void update_com_local();
  void update_static_loads();
  void read_inputs();
  void update_steering(float dt);
  void update_drivetrain(float dt);
  void update_assists(float dt);
  void update_wheel_objects();
  float engine_torque(float rpm) const;

  Handle<Rigidbody> body_;
  std::vector<Handle<WheelCollider>> wheels_;
  std::unique_ptr<VehicleDynamics> dynamics_;
  MobileInputProvider* provider_ = nullptr;
  VehicleSettings* settings_ = nullptr;
  VehicleSceneManager* scene_manager_ = nullptr;
  DriverInput given_;
  int64_t input_frame_ = -1;   // frame whose code-written inputs are held
  int64_t given_frame_ = -100; // frame of the last give_inputs
  bool held_[5] = {};          // inputs game code wrote for that frame
  Vec3 com_local_{0, 0, 0};    // centre of mass in the vehicle's local space
  uint32_t seen_teleports_ = 0;
  float drive_request_ = 0;    // throttle toward the selected gear's direction
  float brake_request_ = 0;
  float rpm_ = 0;
  float load_ = 0;
  int gear_ = 1;
  float shift_timer_ = 0;
  float reverse_hold_ = 0;
  float steer_angle_ = 0;
  float boost_tank_ = 1;
  float stuck_time_ = 0;
  float rest_time_ = 0;
  float wheelbase_ = 2.6f;
  float track_ = 1.6f;
  bool built_ = false;
  bool action_added_ = false;
};

}  // namespace offroad
