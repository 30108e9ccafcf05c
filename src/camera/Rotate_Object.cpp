/*
 * Turns the target, not its own object; an empty target is skipped.
 */
#include "camera/Rotate_Object.h"

namespace offroad {

void Rotate_Object::update() {
  if (GameObject* t = target.get()) t->transform().rotate(vec3::up, time().delta_time * speed, Space::Self);
}

}  // namespace offroad
