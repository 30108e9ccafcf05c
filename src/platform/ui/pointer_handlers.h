#pragma once
// The pointer interfaces a UI component implements to react to pointers. The UI system
// finds the receiver by walking up from the topmost raycast target under the pointer to
// the first active object with an enabled component implementing the interface:
//
//   class SteeringWheel : public Component, public PointerDownHandler, public DragHandler,
//                         public PointerUpHandler { ... };
//
// Pointer up goes to the object that took the pointer down (even when the pointer has
// left it); a click is a down and an up on the same receiver.
#include "platform/ui/pointer_event.h"

namespace offroad {

struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void on_pointer_enter(PointerEvent& event) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  virtual void on_pointer_exit(PointerEvent& event) = 0;
};
struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void on_pointer_down(PointerEvent& event) = 0;
};
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  virtual void on_pointer_up(PointerEvent& event) = 0;
};
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  virtual void on_pointer_click(PointerEvent& event) = 0;
};
// Called at pointer down on the object that will take a drag, before any movement.
struct InitializePotentialDragHandler {
  virtual ~InitializePotentialDragHandler() = default;
  virtual void on_initialize_potential_drag(PointerEvent& event) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void on_begin_drag(PointerEvent& event) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void on_drag(PointerEvent& event) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void on_end_drag(PointerEvent& event) = 0;
};
// The mouse wheel over the object.
struct ScrollHandler {
  virtual ~ScrollHandler() = default;
  virtual void on_scroll(PointerEvent& event) = 0;
};

}  // namespace offroad
