/*
 * Maps a value between two bounds to a 0..1 fraction, draws fill and handle from that fraction,
 * and maps the pointer back to a value. Both presses on the track and drags go through
 * follow_pointer, which subtracts the grab offset stored by on_pointer_down. Drawing and pointer
 * input share the direction, so a reversed slider stays consistent both ways.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider_axis.h"
#include "platform/ui/ui_layout.h"

namespace offroad {

float Slider::clamp_value(float v) const {
  // The bounds may be given in either order, but std::clamp requires the lower one first.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (whole_numbers) v = std::round(v);
  return v;
}

float Slider::normalized_value() const {
  // Equal bounds would divide by zero. Swapped bounds work: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  if (max_value == min_value) return 0;
  return clamp01((value() - min_value) / (max_value - min_value));
}

void Slider::set_normalized_value(float n) { set(min_value + (max_value - min_value) * clamp01(n), true); }

void Slider::update_visuals() {
  float n = normalized_value();
  int a = axis();
  if (RectTransform* fill = fill_rect.get()) {
    Image* image = fill->get_component<Image>();
    if (image && image->type == ImageType::Filled) {
      image->set_fill_amount(n);
      // The image itself shows the fraction here, so its rect has to span the whole track;
      // shrinking it too would apply the value twice.
      fill->anchor_min[a] = 0;
      fill->anchor_max[a] = 1;
    } else if (reversed()) {
      // Reversed, the fill grows from the far end: 0.25 covers 0.75..1.
      fill->anchor_min[a] = 1 - n;
      fill->anchor_max[a] = 1;
    } else {
      fill->anchor_min[a] = 0;
      fill->anchor_max[a] = n;
    }
  }
  if (RectTransform* handle = handle_rect.get()) {
    float at = reversed() ? 1 - n : n;
    handle->anchor_min[a] = handle->anchor_max[a] = at;
  }
}

GameObject* Slider::pointer_area() const {
  // The handle's anchors are fractions of its parent, so measuring the pointer in that same parent
  // makes the two agree.
  if (RectTransform* h = handle_rect.get(); h && h->game_object().parent()) return h->game_object().parent();
  if (RectTransform* f = fill_rect.get(); f && f->game_object().parent()) return f->game_object().parent();
  return &game_object();
}

void Slider::follow_pointer(const PointerEvent& event) {
  if (auto n = SliderAxis{direction}.pointer_fraction(*pointer_area(), event.position, grab_offset_)) set_normalized_value(*n);
}

void Slider::on_pointer_down(PointerEvent& event) {
  Selectable::on_pointer_down(event);
  if (!is_interactable()) return;
  // An offset left from an earlier grab would shift a press on the track away from the pointer.
  grab_offset_ = {0, 0};
  // Grabbing the handle keeps it under the finger instead of jumping to its centre.
  if (RectTransform* h = handle_rect.get()) {
    auto hg = ui_geometry_of(h->game_object());
    auto area = ui_geometry_of(*pointer_area());
    if (hg && area && area->local_to_screen.invertible() && hg->contains_screen_point(event.position)) {
      Vec2 handle_center = area->screen_to_local(hg->local_to_screen.apply(hg->local_rect.center()));
      grab_offset_ = area->screen_to_local(event.position) - handle_center;
      // A press on the handle leaves the value as it is; it changes with the first drag.
      return;
    }
  }
  follow_pointer(event);
}

void Slider::on_drag(PointerEvent& event) {
  if (is_interactable()) follow_pointer(event);
}

void Slider::register_type(TypeRegistry& registry) {
  registry.add<Slider>("Slider")
      .base<Selectable>()
      .field("fill_rect", &Slider::fill_rect)
      .field("handle_rect", &Slider::handle_rect)
      .field("direction", &Slider::direction)
      .field("min_value", &Slider::min_value)
      .field("max_value", &Slider::max_value)
      .field("whole_numbers", &Slider::whole_numbers)
      .field("value", &Slider::value_)
      .field("on_value_changed", &Slider::on_value_changed)
      .operation("set_value", &Slider::set_value);
}

}  // namespace offroad
