/*
 * Adds a fixed step per update, unscaled by frame time.
 */
#include "camera/Rotate2d.h"

namespace offroad {

void Rotate2d::update() { transform().rotate(Vec3(0, 0, speed), Space::Self); }

}  // namespace offroad
