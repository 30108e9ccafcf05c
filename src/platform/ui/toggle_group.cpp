/*
 * Finds the group's toggles and turns off the others when one goes on. No member list is stored:
 * each query walks the engine's objects, so the result is current but costs a full scan. With
 * events, control returns through Toggle::set(), which may query the group again.
 */
#include "platform/ui/toggle_group.h"

#include "platform/core/engine.h"
#include "platform/ui/toggle.h"

namespace offroad {

std::vector<Toggle*> ToggleGroup::members() const {
  std::vector<Toggle*> out;
  // Members are found by their reference to this group, wherever they are.
  engine().visit_objects([&](GameObject& o) {
    for (Toggle* t : o.get_components<Toggle>())
      if (t->group.get() == this) out.push_back(t);
    return true;
  });
  return out;
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : members())
    if (t->is_on() && t->is_active_and_enabled()) out.push_back(t);
  return out;
}

void ToggleGroup::set_all_toggles_off() {
  bool allowed = allow_switch_off;
  // Otherwise Toggle::set() would refuse to switch off the last active toggle.
  allow_switch_off = true;
  for (Toggle* t : members()) t->set_is_on(false);
  allow_switch_off = allowed;
}

void ToggleGroup::notify_toggle_on(Toggle& toggle, bool notify) {
  for (Toggle* t : members()) {
    if (t == &toggle || !t->is_on()) continue;
    // Not refused by set(), since the toggle that triggered this already counts as on.
    if (notify) t->set_is_on(false);
    else {
      t->is_on_ = false;
      t->update_graphic();
    }
  }
}

void ToggleGroup::register_type(TypeRegistry& registry) {
  registry.add<ToggleGroup>("ToggleGroup")
      .field("allow_switch_off", &ToggleGroup::allow_switch_off)
      .operation("set_all_toggles_off", &ToggleGroup::set_all_toggles_off);
}

}  // namespace offroad
