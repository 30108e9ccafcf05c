/*
 * Places the handle by writing its anchors from value and size, and turns presses and drags on the
 * track back into values. A press decides what follows: on the handle it records the grab offset
 * that on_drag then uses, while beside the handle it moves one page and later drag events are
 * ignored.
 */
#include "platform/ui/scrollbar.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider_axis.h"
#include "platform/ui/ui_layout.h"

namespace offroad {

float Scrollbar::clamp_value(float v) const {
  if (std::isnan(v)) v = 0;
  v = clamp01(v);
  // Five steps have four gaps between them: 0.3 becomes round(1.2) / 4, or 0.25.
  if (number_of_steps > 1) v = std::round(v * (number_of_steps - 1)) / (number_of_steps - 1);
  return v;
}

void Scrollbar::set_size(float s) {
  size_ = clamp01(s);
  update_visuals();
}

void Scrollbar::update_visuals() {
  RectTransform* handle = handle_rect.get();
  if (!handle) return;
  int a = axis();
  // The handle travels over what it leaves free. Value 0.25 and size 0.2 start it at 0.2, or at 1
  // - 0.2 - 0.2 = 0.6 when reversed.
  float start = value() * (1 - size());
  if (reversed()) start = 1 - size() - start;
  handle->anchor_min[a] = start;
  handle->anchor_max[a] = start + size();
}

GameObject* Scrollbar::track() const {
  if (RectTransform* h = handle_rect.get(); h && h->game_object().parent()) return h->game_object().parent();
  return &game_object();
}

void Scrollbar::on_pointer_down(PointerEvent& event) {
  Selectable::on_pointer_down(event);
  dragging_handle_ = false;
  if (!is_interactable()) return;
  auto area = ui_geometry_of(*track());
  RectTransform* handle = handle_rect.get();
  auto hg = handle ? ui_geometry_of(handle->game_object()) : std::nullopt;
  if (!area || !hg || !area->local_to_screen.invertible()) return;
  Vec2 handle_center = area->screen_to_local(hg->local_to_screen.apply(hg->local_rect.center()));
  Vec2 pointer = area->screen_to_local(event.position);
  if (hg->contains_screen_point(event.position)) {
    dragging_handle_ = true;
    grab_offset_ = pointer - handle_center;
    return;
  }
  // On the track: a page toward the pointer.
  int a = axis();
  float toward = pointer[a] > handle_center[a] ? 1.f : -1.f;
  // The pointer is compared along the axis, so a reversed bar needs the opposite sign to move its
  // value the same way on screen.
  if (reversed()) toward = -toward;
  set_value(value() + toward * (size() > 0 ? size() : 0.1f));
}

void Scrollbar::on_begin_drag(PointerEvent&) {}

void Scrollbar::on_drag(PointerEvent& event) {
  if (!is_interactable() || !dragging_handle_) return;
  if (auto v = SliderAxis{direction}.pointer_fraction(*track(), event.position, grab_offset_, size())) set_value(*v);
}

void Scrollbar::register_type(TypeRegistry& registry) {
  registry.add<Scrollbar>("Scrollbar")
      .base<Selectable>()
      .field("handle_rect", &Scrollbar::handle_rect)
      .field("direction", &Scrollbar::direction)
      .field("number_of_steps", &Scrollbar::number_of_steps)
      .field("value", &Scrollbar::value_)
      .field("size", &Scrollbar::size_)
      .field("on_value_changed", &Scrollbar::on_value_changed)
      .operation("set_value", &Scrollbar::set_value);
}

}  // namespace offroad
