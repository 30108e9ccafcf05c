#pragma once
// Drives the player vehicle toward the current objective through the same inputs a player
// uses (automation and the level check): pure-pursuit steering toward the objective
// handler's current target, slowing before sharp turns, backing out when stuck.
// Switched with SetEnabled (automation: `autopilot on|off`).
#include "platform/core/core.h"

namespace offroad {

class Autopilot : public Component {
 public:
  bool Enabled = false;
  float CruiseSpeed = 18.f;      // m/s on straights
  float CornerSpeed = 7.f;       // m/s for the sharpest turns
  float LookAhead = 9.f;         // pure-pursuit look-ahead distance, m
  float StuckSeconds = 2.5f;     // slower than StuckSpeed for this long counts as stuck
  float StuckSpeed = 1.f;
  float ReverseSeconds = 1.6f;   // how long to back out

  void update() override;

  void SetEnabled(bool on);

  // Steering (-1..1) toward a point given in the vehicle's local frame (x right, z forward),
  // by pure pursuit with the vehicle's wheelbase and maximum steering angle.
  static float PursuitSteer(const Vec3& local_target, float wheelbase, float max_steer_degrees);

 private:
  float stuck_time_ = 0;
  float reverse_time_ = 0;
};

}  // namespace offroad
