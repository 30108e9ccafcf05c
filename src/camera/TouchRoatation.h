#pragma once
// Lets the player turn an object about the world up axis by dragging it; its turntable
// (Rotate_Object) pauses while the pointer is down.
#include "platform/core/core.h"

namespace offroad {

class TouchRoatation : public Component {
 public:
  float rotationSpeed = 20;

  void OnPointerDown();
  void OnPointerUp();
  // Horizontal pointer axis of this frame's drag.
  void OnDrag(float horizontal_axis);
};

}  // namespace offroad
