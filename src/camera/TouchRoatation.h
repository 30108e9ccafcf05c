#pragma once
// Lets the player turn an object about the world up axis by dragging it; its turntable
// (Rotate_Object) pauses while the pointer is down.
#include "platform/core/core.h"
#include "platform/ui/pointer_handlers.h"

namespace offroad {

class TouchRoatation : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
 public:
  float rotationSpeed = 20;

  void on_pointer_down(PointerEvent& event) override;
  void on_pointer_up(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;
  // Turns by one frame's horizontal pointer axis (pointer pixels x 0.1, as the axis reads).
  void RotateBy(float horizontal_axis);
};

}  // namespace offroad
