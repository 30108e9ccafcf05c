#pragma once
// A button: a click (pointer down and up on it) runs its click bindings and listeners;
// pointer down and up run its press and release bindings (hold buttons such as gas and
// brake). Nothing runs while it is not interactable; a press that ran always gets its
// release, also when the button is locked or hidden while held.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_listeners.h"

namespace offroad {

class Button : public Selectable, public PointerClickHandler {
 public:
  std::vector<UiBinding> on_click;
  std::vector<UiBinding> on_press;
  std::vector<UiBinding> on_release;

  int add_click_listener(std::function<void()> listener) { return click_listeners_.add(std::move(listener)); }
  void remove_click_listener(int id) { click_listeners_.remove(id); }
  void remove_all_click_listeners() { click_listeners_.clear(); }

  // Runs the click as a tap would (when interactable); returns whether it ran.
  bool click();

  void awake() override;
  // A button hidden or switched off while held is let go: its release bindings run, so a
  // hold control never stays held.
  void on_disable() override;
  void on_pointer_down(PointerEvent& event) override;
  void on_pointer_up(PointerEvent& event) override;
  void on_pointer_click(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 private:
  std::vector<int> pressed_by_;  // pointers whose press ran, so that only they release
  UiListeners<> click_listeners_;
};

}  // namespace offroad
