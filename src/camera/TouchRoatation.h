#pragma once
// Lets the player turn an object about the world up axis by dragging it (the showroom's
// turntable, by its vehicle); its turntable spin (Rotate_Object) pauses from pointer down
// to pointer up. The object (or one under it) needs a collider for the pointer to find it.
#include "platform/core/core.h"
#include "platform/ui/pointer_handlers.h"

namespace offroad {

class TouchRoatation : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public InitializePotentialDragHandler,
                       public DragHandler {
 public:
  float rotationSpeed = 20;

  void on_pointer_down(PointerEvent& event) override;
  void on_pointer_up(PointerEvent& event) override;
  void on_initialize_potential_drag(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;
  // Hidden while held (the showroom closed under the finger): the up never comes, so the
  // spin goes on again here.
  void on_disable() override;
  // Turns by one frame's horizontal pointer axis (pointer pixels x 0.1, as the axis reads).
  void RotateBy(float horizontal_axis);

 private:
  void set_spin(bool on);
  bool held_ = false;
};

}  // namespace offroad
