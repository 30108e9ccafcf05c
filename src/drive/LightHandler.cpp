/*
 * Picks the light set once, at start, from the selected environment: 0 and 1 swap the forest pair
 * and the snow light, and other values go by level.
 */
#include "drive/LightHandler.h"

#include "drive/environment_support.h"

namespace offroad {

namespace {
void set_active(const Handle<GameObject>& object, bool active) {
  if (object) object->set_active(active);
}
}  // namespace

void LightHandler::start() {
  switch (environment::selected_environment(engine())) {
    case 0:
      set_active(Forest_Light, true);
      set_active(Forest_Light1, true);
      set_active(Snow_Light, false);
      break;
    case 1:
      set_active(Snow_Light, true);
      set_active(Forest_Light, false);
      set_active(Forest_Light1, false);
      break;
    default: {
      // Every spot goes off first, so whichever one the scene left on cannot stay lit beside the
      // chosen one. With 5 spots and level 2, only Spot_Light[2] ends up on.
      for (const Handle<GameObject>& spot : Spot_Light) set_active(spot, false);
      const int level = environment::selected_mode2_level(engine());
      if (level >= 0 && static_cast<size_t>(level) < Spot_Light.size()) {
        set_active(Spot_Light[static_cast<size_t>(level)], true);
      } else {
        log_warning(fmt::format("GG >> no spot light for mode-2 level {} ({} configured)", level, Spot_Light.size()), this);
      }
      break;
    }
  }
}

}  // namespace offroad
