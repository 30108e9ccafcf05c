#pragma once
// A ramp trigger (tag "Ramp") that brings up the next hurdle when the player drives over it.
#include "platform/core/core.h"

namespace offroad {

class EnableHurdle : public Component {
 public:
  Handle<GameObject> NextHurdle;

  void EnableNextHurdle();
};

}  // namespace offroad
