#pragma once
// A fail volume: the player vehicle entering it ends the level at once.
#include "platform/core/core.h"

namespace offroad {

class Level_failed : public Component {
 public:
  void on_trigger_enter(Collider& other) override;
};

}  // namespace offroad
