/*
 * Clamps, stores and shows a number before telling anyone about it, so bindings and listeners see
 * a control that is already up to date.
 */
#include "platform/ui/axis_value_control.h"

#include "platform/core/engine.h"
#include "platform/ui/slider_axis.h"

namespace offroad {

int AxisValueControl::axis() const { return SliderAxis{direction}.index(); }
bool AxisValueControl::reversed() const { return SliderAxis{direction}.reversed(); }

void AxisValueControl::set(float v, bool notify) {
  float old = value();
  value_ = clamp_value(v);
  update_visuals();
  // The old value was clamped too: in a range of 0 to 10, asking for 12 with 10 already held
  // notifies nobody.
  if (!notify || value_ == old) return;
  invoke_bindings(engine(), on_value_changed, game_object(), value_);
  listeners_.invoke(value_);
}

void AxisValueControl::awake() { check_bindings(engine(), on_value_changed, game_object(), "on_value_changed"); }

void AxisValueControl::on_enable() {
  Selectable::on_enable();
  update_visuals();
}

}  // namespace offroad
