#pragma once
// A scroll area: the content (usually larger than the viewport) is dragged inside the
// viewport, keeps gliding after a flick (inertia), and is held inside the viewport either
// softly (Elastic: it may be pulled past the edge and springs back) or hard (Clamped).
// The mouse wheel scrolls it too. Its scrollbars and its normalized position (0..1 per
// axis: 0 = left / bottom edge of the content showing, 1 = right / top) stay in step both
// ways; moving the content runs the value-changed bindings and listeners.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_enums.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_listeners.h"

namespace offroad {

class RectTransform;
class Scrollbar;
struct ElementGeometry;

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // empty: this object
  bool horizontal = true;
  bool vertical = true;
  MovementType movement_type = MovementType::Elastic;
  float elasticity = 0.1f;          // seconds to spring back
  bool inertia = true;
  float deceleration_rate = 0.135f; // speed kept after one second
  float scroll_sensitivity = 1;
  Handle<Scrollbar> horizontal_scrollbar;
  Handle<Scrollbar> vertical_scrollbar;
  std::vector<UiBinding> on_value_changed;

  Vec2 normalized_position() const;
  void set_normalized_position(Vec2 position);
  float horizontal_normalized_position() const { return normalized_position().x; }
  float vertical_normalized_position() const { return normalized_position().y; }
  void set_horizontal_normalized_position(float value) { set_normalized(value, 0); }
  void set_vertical_normalized_position(float value) { set_normalized(value, 1); }
  Vec2 velocity() const { return velocity_; }
  void stop_movement() { velocity_ = {0, 0}; }
  bool is_dragging() const { return dragging_; }

  int add_value_changed_listener(std::function<void(Vec2)> listener) { return listeners_.add(std::move(listener)); }
  void remove_value_changed_listener(int id) { listeners_.remove(id); }

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void late_update() override;
  void on_initialize_potential_drag(PointerEvent& event) override;
  void on_begin_drag(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;
  void on_end_drag(PointerEvent& event) override;
  void on_scroll(PointerEvent& event) override;

  static void register_type(TypeRegistry& registry);

 private:
  struct Frame {  // the viewport and the content's bounds in the viewport's local space
    UiRect view;
    UiRect content;
    bool valid = false;
  };
  Frame measure() const;
  static UiRect padded(const UiRect& content, const UiRect& view, Vec2 pivot);
  Vec2 offset_to_fit(const UiRect& content_bounds, const UiRect& view) const;
  void move_content(Vec2 view_delta);
  void set_normalized(float value, int axis);
  bool axis_enabled(int axis) const { return axis == 0 ? horizontal : vertical; }
  void attach_scrollbars();
  void detach_scrollbars();
  void update_scrollbars(const Frame& frame);

  bool dragging_ = false;
  int drag_pointer_ = 0;
  Vec2 drag_start_pointer_{0, 0};  // viewport local
  Vec2 drag_start_content_{0, 0};  // content bounds min, viewport local
  Vec2 velocity_{0, 0};            // viewport units per second
  Vec2 spring_velocity_{0, 0};
  Vec2 previous_content_min_{0, 0};
  bool has_previous_ = false;
  Vec2 last_normalized_{-1, -1};
  bool updating_scrollbars_ = false;
  Handle<Scrollbar> attached_[2];
  int listener_ids_[2] = {0, 0};
  UiListeners<Vec2> listeners_;
};

}  // namespace offroad
