#pragma once
// A scrollbar: a handle of `size` (a fraction of the track) at `value` (0..1) along its
// direction. Dragging the handle moves the value; pressing the track beside the handle
// jumps a page (one handle size) toward the pointer. With number_of_steps above 1 the
// value snaps to that many evenly spaced positions. A scroll area keeps its scrollbars
// and its content in step. Value changes notify as AxisValueControl says.
#include "platform/ui/axis_value_control.h"

namespace offroad {

class RectTransform;

class Scrollbar : public AxisValueControl, public BeginDragHandler {
 public:
  Handle<RectTransform> handle_rect;
  int number_of_steps = 0;

  float size() const { return clamp01(size_); }
  void set_size(float size);

  void on_pointer_down(PointerEvent& event) override;
  void on_begin_drag(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 protected:
  float clamp_value(float v) const override;
  void update_visuals() override;

 private:
  GameObject* track() const;

  float size_ = 0.2f;
  bool dragging_handle_ = false;
  Vec2 grab_offset_{0, 0};
};

}  // namespace offroad
