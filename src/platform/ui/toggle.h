#pragma once
// A toggle: a click flips it (when interactable). Its graphic (the checkmark) is shown
// while it is on. Changing the state, by the player or by code, runs the value-changed
// bindings (an operation taking a boolean gets the new state) and listeners.
//
// In a toggle group at most one toggle is on; unless the group allows switching off, the
// one that is on stays on when clicked again.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_listeners.h"

namespace offroad {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  Handle<Graphic> graphic_on;  // the checkmark
  Handle<ToggleGroup> group;
  std::vector<UiBinding> on_value_changed;

  bool is_on() const { return is_on_; }
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on);
  // What a click does.
  bool click();

  int add_value_changed_listener(std::function<void(bool)> listener) { return listeners_.add(std::move(listener)); }
  void remove_value_changed_listener(int id) { listeners_.remove(id); }

  void awake() override;
  void on_enable() override;
  void on_pointer_click(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void update_graphic();
  bool in_active_group() const;

  bool is_on_ = true;
  UiListeners<bool> listeners_;
};

}  // namespace offroad
