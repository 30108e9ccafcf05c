/*
 * Scales the step by frame time, so frame rate doesn't matter.
 */
#include "camera/Rotate.h"

namespace offroad {

void Rotate::update() { transform().rotate(vec3::forward, rotateZSpeed * time().delta_time, Space::Self); }

}  // namespace offroad
