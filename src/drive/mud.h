#pragma once
// On the player vehicle: mud (triggers tagged "Mud") takes the wheels' forward grip away
// and throws mud; leaving restores full grip.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class WheelCollider;

class mud : public Component {
 public:
  static constexpr float kNormalForward = 4, kNormalSide = 4;
  static constexpr float kMudForward = 0.12f, kMudSide = 1;

  std::vector<Handle<GameObject>> MudParticle;  // effect objects
  std::vector<Handle<WheelCollider>> AllTyres;  // the vehicle's wheels

  void start() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  void SetGrip(float forward, float side);
  void SetParticles(bool active);
};

}  // namespace offroad
