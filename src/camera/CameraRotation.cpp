/*
 * Orbits the target, scaling by frame time; a missing target leaves it still.
 */
#include "camera/CameraRotation.h"

namespace offroad {

void CameraRotation::update() {
  if (GameObject* t = target.get()) transform().rotate_around(t->transform().position(), vec3::up, speed * time().delta_time);
}

}  // namespace offroad
