#pragma once
// Drives the player vehicle through the level on its own (automation and the level check):
// it steers by pure pursuit along the level's route toward the objective handler's current
// target, slows before sharp bends, backs out when stuck and, as a player would, presses
// the reset button when backing out does not help. It drives through the vehicle's own
// driving inputs (throttle, brake, steering, handbrake), as the on-screen controls do. Switched with SetEnabled (automation: `autopilot on|off`).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class VehicleController;

class Autopilot : public Component {
 public:
  bool Enabled = false;
  float CruiseSpeed = 17.f;      // m/s on straights
  float CornerSpeed = 7.f;       // m/s for the sharpest bends
  float LateralGrip = 4.5f;      // m/s² of cornering the speed plan allows
  float StuckSeconds = 2.0f;     // slower than StuckSpeed for this long with throttle counts as stuck
  float StuckSpeed = 0.8f;
  float ReverseSeconds = 1.6f;   // how long to back out
  float RampSpeed = 11.f;        // m/s for taking a jump (objects tagged "Ramp" on the route)

  void update() override;

  void SetEnabled(bool on);
  // Leaves the route and heads straight for `target` (a fail zone, a pool of water: what a
  // player who leaves the road meets); null goes back to the route.
  void DriveTo(GameObject* target);

  // Steering (-1..1) toward a point in the vehicle's local frame (x right, z forward), by
  // pure pursuit with the vehicle's wheelbase and maximum steering angle in degrees.
  static float PursuitSteer(const Vec3& local_target, float wheelbase, float max_steer_degrees);
  // Speed for a bend that turns `turn_degrees` over `distance` metres.
  static float BendSpeed(float turn_degrees, float distance, float lateral_grip, float slowest, float fastest);
  // The speed to aim for at `position` (nearest way point `here`) once the route's speed hints
  // apply: a hinted stretch asks for its own speed (a jump is taken at its pace, faster or
  // slower than planned), and a slower hinted stretch ahead is braked for in time.
  static float HintedSpeed(float wanted, const std::vector<Vec3>& route, const std::vector<float>& speeds, const Vec3& position,
                           int here);
  static constexpr float kHintBraking = 3.5f;  // m/s² the plan brakes with for a slower stretch ahead

 private:
  struct Inputs {
    float throttle = 0, brake = 0, steer = 0, handbrake = 0;
  };
  void drive(VehicleController& vehicle, const Inputs& inputs);
  // The engine start button and then the level's PLAY button, each once it is up: tapped
  // through the UI, as a player's finger.
  void press_start_buttons();
  // Taps `button` when it is shown; false when there is nothing to tap.
  bool tap(GameObject* button, std::string_view name);
  void release();
  void refresh_route();
  // The route index nearest to `position`, searching forward from the last one found.
  int nearest_route_index(const Vec3& position);
  int target_route_index(const Vec3& target) const;

  // Steering and speed straight at the detour target, instead of along the route.
  void drive_to_detour(VehicleController& vehicle, const Vec3& goal);

  Handle<GameObject> detour_;
  Handle<GameObject> route_group_;
  std::vector<Vec3> route_;
  std::vector<float> speeds_;  // per way point: the speed its stretch asks for (0 = none)
  std::vector<int> ramps_;  // route indices of the level's jumps
  int route_index_ = 0;
  Handle<VehicleController> driven_;
  float stuck_time_ = 0;
  float reverse_time_ = 0;
  int reverse_count_ = 0;
  float since_reverse_ = 0;
  float upside_down_ = 0;
  std::string refused_;  // why the last tap on a start button did nothing (logged once)
};

}  // namespace offroad
