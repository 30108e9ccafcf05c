/*
 * Keeps a toggle's state, checkmark and group in step. Clicks and both setters pass through set(),
 * which stores the state, consults the group, updates the graphic and only then runs bindings and
 * listeners. The group's rules count only while group and toggle are both active and enabled, so
 * on_enable() applies them again.
 */
#include "platform/ui/toggle.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace offroad {

bool Toggle::in_active_group() const {
  ToggleGroup* g = group.get();
  return g && g->is_active_and_enabled() && is_active_and_enabled();
}

void Toggle::set_is_on(bool on) { set(on, true); }
void Toggle::set_is_on_without_notify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  if (is_on_ == on) return;
  // Stored before the group is asked, because any_toggles_on() must already see this toggle as
  // off. Clicking the only one on finds none left, so the state is restored with no event.
  is_on_ = on;
  if (in_active_group()) {
    if (is_on_) {
      group->notify_toggle_on(*this, notify);
    } else if (!group->allow_switch_off && !group->any_toggles_on()) {
      is_on_ = true;  // the last one on of a group that may not be empty stays on
      return;
    }
  }
  update_graphic();
  if (!notify) return;
  invoke_bindings(engine(), on_value_changed, game_object(), is_on_);
  listeners_.invoke(is_on_);
}

bool Toggle::click() {
  if (!is_interactable()) return false;
  set_is_on(!is_on_);
  return true;
}

void Toggle::update_graphic() {
  if (Graphic* g = graphic_on.get()) g->set_alpha_multiplier(is_on_ ? 1.f : 0.f);
}

void Toggle::awake() { check_bindings(engine(), on_value_changed, game_object(), "on_value_changed"); }

void Toggle::on_enable() {
  Selectable::on_enable();
  // Silent: the others go off without events.
  if (in_active_group() && is_on_) group->notify_toggle_on(*this, false);
  update_graphic();
}

void Toggle::on_pointer_click(PointerEvent&) { click(); }

void Toggle::register_type(TypeRegistry& registry) {
  registry.add<Toggle>("Toggle")
      .base<Selectable>()
      .field("is_on", &Toggle::is_on_)
      .field("graphic", &Toggle::graphic_on)
      .field("group", &Toggle::group)
      .field("on_value_changed", &Toggle::on_value_changed)
      .operation("set_is_on", &Toggle::set_is_on)
      .operation_fn("click", [](Toggle& t) { t.click(); });
}

}  // namespace offroad
