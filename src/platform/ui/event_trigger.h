#pragma once
// Bindings for raw pointer events on an element: the showroom's drag area, the steering
// wheel, hold buttons made of plain images. Each list runs when its event reaches this
// object. A drag binding whose operation takes a number gets the horizontal movement in
// pixels; an operation that wants the whole event reads UiSystem::current_event().
//
// Like a button it stays quiet while a selectable on the same object is not interactable
// or a canvas group above forbids interaction; a pointer that went down here always gets
// its up, also when the object is hidden meanwhile (the up bindings then run as it goes).
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_binding.h"

namespace offroad {

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  std::vector<UiBinding> pointer_down;
  std::vector<UiBinding> pointer_up;
  std::vector<UiBinding> pointer_click;
  std::vector<UiBinding> pointer_enter;
  std::vector<UiBinding> pointer_exit;
  std::vector<UiBinding> begin_drag;
  std::vector<UiBinding> drag;
  std::vector<UiBinding> end_drag;
  // Off: dragging starts with the first movement (a steering wheel should not wait for
  // the usual few pixels).
  bool use_drag_threshold = true;

  bool is_pressed() const { return !pressed_by_.empty(); }
  bool allows_interaction() const;

  void awake() override;
  void on_disable() override;
  void on_pointer_down(PointerEvent& event) override;
  void on_pointer_up(PointerEvent& event) override;
  void on_pointer_click(PointerEvent& event) override;
  void on_pointer_enter(PointerEvent& event) override;
  void on_pointer_exit(PointerEvent& event) override;
  void on_initialize_potential_drag(PointerEvent& event) override;
  void on_begin_drag(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;
  void on_end_drag(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 private:
  void run(const std::vector<UiBinding>& bindings, const OperationArgument& value = {});
  std::vector<int> pressed_by_;
};

// Whether an object may be operated: active, and neither a selectable on it nor a canvas
// group above it says no.
bool ui_allows_interaction(const GameObject& object);

}  // namespace offroad
