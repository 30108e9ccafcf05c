/*
 * Runs a binding list for each pointer event that reaches the object, after asking whether the
 * object may be operated. Down and up are paired through pressed_by_: a down that passes the check
 * is recorded, and only a recorded pointer runs the up list. Disabling the component ends open
 * presses the same way.
 */
#include "platform/ui/event_trigger.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"

namespace offroad {

bool ui_allows_interaction(const GameObject& object) {
  if (!object.active_in_hierarchy()) return false;
  // A selectable on the object decides alone; the canvas groups are asked directly only when there
  // is none.
  if (const auto* s = object.get_component<Selectable>()) return s->is_interactable();
  return canvas_groups_allow_interaction(object);
}

bool EventTrigger::allows_interaction() const { return is_active_and_enabled() && ui_allows_interaction(game_object()); }

void EventTrigger::awake() {
  // The names match those in register_type, so a name given to check_bindings is also the field's
  // name in the registry.
  const std::pair<const char*, const std::vector<UiBinding>*> lists[] = {
      {"pointer_down", &pointer_down}, {"pointer_up", &pointer_up},   {"pointer_click", &pointer_click},
      {"pointer_enter", &pointer_enter}, {"pointer_exit", &pointer_exit}, {"begin_drag", &begin_drag},
      {"drag", &drag},                 {"end_drag", &end_drag}};
  for (const auto& [name, list] : lists) check_bindings(engine(), *list, game_object(), name);
}

void EventTrigger::run(const std::vector<UiBinding>& bindings, const OperationArgument& value) {
  invoke_bindings(engine(), bindings, game_object(), value);
}

void EventTrigger::on_disable() {
  if (pressed_by_.empty()) return;
  // Cleared before the bindings run, so is_pressed() is already false for them and a late up is
  // not run twice. Several held pointers give one run of pointer_up.
  pressed_by_.clear();
  run(pointer_up);
}

void EventTrigger::on_pointer_down(PointerEvent& event) {
  if (!allows_interaction()) return;
  pressed_by_.push_back(event.pointer_id);
  run(pointer_down);
}

void EventTrigger::on_pointer_up(PointerEvent& event) {
  // Interaction is not checked here: the record alone decides, so a lock during the hold cannot
  // swallow the up.
  auto it = std::find(pressed_by_.begin(), pressed_by_.end(), event.pointer_id);
  if (it == pressed_by_.end()) return;
  pressed_by_.erase(it);
  run(pointer_up);
}

void EventTrigger::on_pointer_click(PointerEvent&) {
  if (allows_interaction()) run(pointer_click);
}
void EventTrigger::on_pointer_enter(PointerEvent&) {
  if (allows_interaction()) run(pointer_enter);
}
void EventTrigger::on_pointer_exit(PointerEvent&) {
  if (allows_interaction()) run(pointer_exit);
}
void EventTrigger::on_initialize_potential_drag(PointerEvent& event) {
  // Only ever clears the flag, so a choice already made by another handler is not undone.
  if (!use_drag_threshold) event.use_drag_threshold = false;
}
void EventTrigger::on_begin_drag(PointerEvent& event) {
  // The three drag lists get the horizontal movement of this event alone, not the total since the
  // press: moves of 4 and then 3 pass 4 and then 3.
  if (allows_interaction()) run(begin_drag, event.delta.x);
}
void EventTrigger::on_drag(PointerEvent& event) {
  if (allows_interaction()) run(drag, event.delta.x);
}
void EventTrigger::on_end_drag(PointerEvent& event) {
  if (allows_interaction()) run(end_drag, event.delta.x);
}

void EventTrigger::register_type(TypeRegistry& registry) {
  registry.add<EventTrigger>("EventTrigger")
      .field("pointer_down", &EventTrigger::pointer_down)
      .field("pointer_up", &EventTrigger::pointer_up)
      .field("pointer_click", &EventTrigger::pointer_click)
      .field("pointer_enter", &EventTrigger::pointer_enter)
      .field("pointer_exit", &EventTrigger::pointer_exit)
      .field("begin_drag", &EventTrigger::begin_drag)
      .field("drag", &EventTrigger::drag)
      .field("end_drag", &EventTrigger::end_drag)
      .field("use_drag_threshold", &EventTrigger::use_drag_threshold);
}

}  // namespace offroad
