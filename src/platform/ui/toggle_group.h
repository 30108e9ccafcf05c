#pragma once
// Keeps at most one of its toggles on (the toggles name the group in their `group`).
#include <vector>

#include "platform/core/component.h"

namespace offroad {

class Toggle;
class TypeRegistry;

class ToggleGroup : public Component {
 public:
  bool allow_switch_off = false;

  // The group's toggles that are active, enabled and on.
  std::vector<Toggle*> active_toggles() const;
  bool any_toggles_on() const { return !active_toggles().empty(); }
  void set_all_toggles_off();

  static void register_type(TypeRegistry& registry);

 private:
  friend class Toggle;
  // `toggle` turned on: every other toggle of the group goes off.
  void notify_toggle_on(Toggle& toggle, bool notify);
  std::vector<Toggle*> members() const;
};

}  // namespace offroad
