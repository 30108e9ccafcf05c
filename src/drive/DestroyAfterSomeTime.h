#pragma once
// An effect object that removes itself after a while (game time).
#include "platform/core/core.h"

namespace offroad {

class DestroyAfterSomeTime : public Component {
 public:
  float TimeToDestroy = 2;

  void start() override;
};

}  // namespace offroad
