#pragma once
// A scrollbar: a handle of `size` (a fraction of the track) at `value` (0..1) along its
// direction. Dragging the handle moves the value; pressing the track beside the handle
// jumps a page (one handle size) toward the pointer. With number_of_steps above 1 the
// value snaps to that many evenly spaced positions. A scroll area keeps its scrollbars
// and its content in step.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_listeners.h"

namespace offroad {

class RectTransform;

class Scrollbar : public Selectable, public InitializePotentialDragHandler, public BeginDragHandler, public DragHandler {
 public:
  Handle<RectTransform> handle_rect;
  SliderDirection direction = SliderDirection::LeftToRight;
  int number_of_steps = 0;
  std::vector<UiBinding> on_value_changed;

  float value() const;
  void set_value(float value);
  void set_value_without_notify(float value);
  float size() const { return clamp01(size_); }
  void set_size(float size);

  int add_value_changed_listener(std::function<void(float)> listener) { return listeners_.add(std::move(listener)); }
  void remove_value_changed_listener(int id) { listeners_.remove(id); }

  void awake() override;
  void on_enable() override;
  void on_pointer_down(PointerEvent& event) override;
  void on_initialize_potential_drag(PointerEvent& event) override;
  void on_begin_drag(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 private:
  float clamp_value(float v) const;
  void set(float v, bool notify);
  void update_visuals();
  int axis() const;
  bool reversed() const;
  GameObject* track() const;

  float value_ = 0;
  float size_ = 0.2f;
  bool dragging_handle_ = false;
  Vec2 grab_offset_{0, 0};
  UiListeners<float> listeners_;
};

}  // namespace offroad
