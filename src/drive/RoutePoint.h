#pragma once
// A way point of a level's route (Levels/Level<N>/Route/P<i>) that carries a driving hint:
// the speed to hold from this point to the next, for a jump that must be taken at the right
// pace or a plank that must be crossed slowly. The autopilot reads it; way points without
// one leave the speed to the autopilot's own plan.
#include "platform/core/core.h"

namespace offroad {

class RoutePoint : public Component {
 public:
  float speed = 0;  // m/s; 0 = no hint
};

}  // namespace offroad
