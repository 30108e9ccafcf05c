#pragma once
// The player vehicle's reactions to the course: checkpoints, ramps, coins and the finish,
// the finish effects, holding the vehicle after the finish, and its engine-sound object.
#include "platform/core/core.h"

namespace offroad {

class CollisionDetection : public Component {
 public:
  // The component of the vehicle created last.
  static inline Handle<CollisionDetection> Current;

  Handle<GameObject> Arrow;       // guidance arrow above the vehicle
  Handle<GameObject> SFX;         // sound object copied into the scene at a checkpoint
  Handle<GameObject> FinishText;  // the "finished" label
  bool isCompleted = false;       // the level is finished; the vehicle is held
  float newPower = 0;             // engine power in mode 1 when shouldChangeValue
  bool shouldChangeValue = false;
  bool isInStunts = false;        // the engine was started by itself after a respawn

  // The vehicle's seventh child (index 6) is its engine-sound object.
  static constexpr size_t kEngineSoundChild = 6;

  void awake() override;
  void start() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;
  void on_collision_enter(const Collision& collision) override;

  void DoThis();
  void CarEngineOff();
  void RespawnCar();
  void EnginOff();
  void EnginOn();

 private:
  Handle<GameObject> last_checkpoint_;  // the checkpoint this vehicle passed last
};

}  // namespace offroad
