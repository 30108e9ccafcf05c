/*
 * Picks the axis by exact, lower-case name on each update; with any other string the object stays
 * still.
 */
#include "camera/Rotator.h"

namespace offroad {

void Rotator::update() {
  if (axisToRotate == "x")
    transform().rotate(Vec3(Speed, 0, 0), Space::Self);
  else if (axisToRotate == "y")
    transform().rotate(Vec3(0, Speed, 0), Space::Self);
  else if (axisToRotate == "z")
    transform().rotate(Vec3(0, 0, Speed), Space::Self);
}

}  // namespace offroad
