#pragma once
// A pick-up trigger: plays its sound when the player vehicle drives through.
#include "platform/core/core.h"

namespace offroad {

class PowerUp : public Component {
 public:
  Handle<GameObject> CheckPointSound;

  void on_trigger_enter(Collider& other) override;
};

}  // namespace offroad
