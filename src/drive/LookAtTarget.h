#pragma once
// The guidance arrow above the player vehicle: turns to look at the current objective.
#include "platform/core/core.h"

namespace offroad {

class LookAtTarget : public Component {
 public:
  static inline Handle<LookAtTarget> instance;

  Handle<GameObject> target;  // what the arrow looks at (the current objective's object)

  void start() override;
  void update() override;

  // A checkpoint that did not end the level was passed: look at the new current target
  // and enable its trigger.
  void GoToNextPoint();
};

}  // namespace offroad
