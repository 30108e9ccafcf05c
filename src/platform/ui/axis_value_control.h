#pragma once
// What a slider and a scrollbar share: a selectable holding one number that the pointer
// drags along a direction. Changing the value, by the player or by code, runs the
// value-changed bindings (an operation taking a number gets the new value) and listeners;
// set_value_without_notify does not. Each control says how it keeps the value in range
// and how it shows it.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_listeners.h"

namespace offroad {

class AxisValueControl : public Selectable, public InitializePotentialDragHandler, public DragHandler {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  std::vector<UiBinding> on_value_changed;

  float value() const { return clamp_value(value_); }
  void set_value(float value) { set(value, true); }
  void set_value_without_notify(float value) { set(value, false); }

  int add_value_changed_listener(std::function<void(float)> listener) { return listeners_.add(std::move(listener)); }
  void remove_value_changed_listener(int id) { listeners_.remove(id); }

  void awake() override;
  void on_enable() override;
  // The value follows the finger from the first pixel it moves.
  void on_initialize_potential_drag(PointerEvent& event) override { event.use_drag_threshold = false; }

 protected:
  // The value as the control keeps it (in its range, snapped to its steps).
  virtual float clamp_value(float v) const = 0;
  // Moves the fill and handle to the current value.
  virtual void update_visuals() = 0;

  void set(float v, bool notify);
  // 0 horizontal, 1 vertical; whether the direction runs against its axis.
  int axis() const;
  bool reversed() const;

  float value_ = 0;  // as stored; value() is what it means

 private:
  UiListeners<float> listeners_;
};

}  // namespace offroad
