#pragma once
// A checkpoint trigger (tag "CheckPoint"): passed at most once by the player vehicle.
#include "platform/core/core.h"

namespace offroad {

class CheckPoint : public Component {
 public:
  bool pass = false;
  Handle<GameObject> CheckPointSound;  // sound object copied into the scene

  void on_trigger_enter(Collider& other) override;
};

}  // namespace offroad
