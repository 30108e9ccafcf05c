#pragma once
// A slider: a value between min_value and max_value (0..1 by default), dragged by the
// pointer along its direction. The fill rect grows with the value (a Filled image there
// gets the value as its fill amount instead) and the handle rides along. The area the
// pointer is measured in is the handle's parent (or the fill's parent, or the slider).
// Value changes notify as AxisValueControl says.
#include "platform/ui/axis_value_control.h"

namespace offroad {

class RectTransform;

class Slider : public AxisValueControl {
 public:
  Handle<RectTransform> fill_rect;
  Handle<RectTransform> handle_rect;
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;

  float normalized_value() const;
  void set_normalized_value(float normalized);

  void on_pointer_down(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 protected:
  float clamp_value(float v) const override;
  void update_visuals() override;

 private:
  void follow_pointer(const PointerEvent& event);
  GameObject* pointer_area() const;

  Vec2 grab_offset_{0, 0};
};

}  // namespace offroad
