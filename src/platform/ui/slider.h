#pragma once
// A slider: a value between min_value and max_value (0..1 by default), dragged by the
// pointer along its direction. The fill rect grows with the value (a Filled image there
// gets the value as its fill amount instead) and the handle rides along. The area the
// pointer is measured in is the handle's parent (or the fill's parent, or the slider).
//
// Changing the value, by the player or by code, runs the value-changed bindings (an
// operation taking a number gets the new value) and listeners; set_value_without_notify
// does not.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_listeners.h"

namespace offroad {

class RectTransform;

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
 public:
  Handle<RectTransform> fill_rect;
  Handle<RectTransform> handle_rect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  std::vector<UiBinding> on_value_changed;

  float value() const;
  void set_value(float value);
  void set_value_without_notify(float value);
  float normalized_value() const;
  void set_normalized_value(float normalized);

  int add_value_changed_listener(std::function<void(float)> listener) { return listeners_.add(std::move(listener)); }
  void remove_value_changed_listener(int id) { listeners_.remove(id); }

  void awake() override;
  void on_enable() override;
  void on_pointer_down(PointerEvent& event) override;
  void on_initialize_potential_drag(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 private:
  float clamp_value(float v) const;
  void set(float v, bool notify);
  void update_visuals();
  void follow_pointer(const PointerEvent& event);
  GameObject* pointer_area() const;
  int axis() const;
  bool reversed() const;

  float value_ = 0;
  Vec2 grab_offset_{0, 0};
  UiListeners<float> listeners_;
};

}  // namespace offroad
