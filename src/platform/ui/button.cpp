/*
 * Turns pointer events into runs of binding lists, with pressed_by_ linking each press to its
 * release. A press is recorded only when the button is interactable, and a release runs only for a
 * recorded pointer. Taps and calls from code both go through click(), so they share one check and
 * one order: bindings first, then listeners.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace offroad {

void Button::awake() {
  check_bindings(engine(), on_click, game_object(), "on_click");
  check_bindings(engine(), on_press, game_object(), "on_press");
  check_bindings(engine(), on_release, game_object(), "on_release");
}

bool Button::click() {
  if (!is_interactable()) return false;
  invoke_bindings(engine(), on_click, game_object());
  click_listeners_.invoke();
  return true;
}

void Button::on_pointer_down(PointerEvent& event) {
  Selectable::on_pointer_down(event);
  if (!is_interactable()) return;
  pressed_by_.push_back(event.pointer_id);
  invoke_bindings(engine(), on_press, game_object());
}

void Button::on_pointer_up(PointerEvent& event) {
  Selectable::on_pointer_up(event);
  auto it = std::find(pressed_by_.begin(), pressed_by_.end(), event.pointer_id);
  if (it == pressed_by_.end()) return;
  // The entry goes before the bindings run, so a second up for this press finds nothing.
  pressed_by_.erase(it);
  // A release always follows its press, even if the button was locked meanwhile: a hold
  // button must not stay held.
  invoke_bindings(engine(), on_release, game_object());
}

void Button::on_disable() {
  Selectable::on_disable();
  // Two pointers holding the button still give one release here; clearing the list makes their
  // later ups return early.
  if (pressed_by_.empty()) return;
  pressed_by_.clear();
  invoke_bindings(engine(), on_release, game_object());
}

void Button::on_pointer_click(PointerEvent&) { click(); }

void Button::register_type(TypeRegistry& registry) {
  registry.add<Button>("Button")
      .base<Selectable>()
      .field("on_click", &Button::on_click)
      .field("on_press", &Button::on_press)
      .field("on_release", &Button::on_release)
      .operation_fn("click", [](Button& b) { b.click(); });
}

}  // namespace offroad
