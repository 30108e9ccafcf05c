/*
 * Sets the time scale to 1, then starts loading "Garage".
 */
#include "garage/GarageDoor.h"

namespace offroad {

void GarageDoor::OpenGarage() {
  engine().time().time_scale = 1;
  engine().scenes().load_scene_async("Garage");
}

}  // namespace offroad
