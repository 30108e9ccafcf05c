/*
 * Computes an element's place from its anchors, and answers questions about its laid-out position
 * through ui_geometry_of. Each of those queries has to cope with an element that has no geometry.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_layout.h"

namespace offroad {

// With a parent from x = 0 to 1000, anchors 0 and 1, pivot 0.5 and size_delta -40, the width is
// 960 and the pivot lands at 500, leaving 20 free on each side.
RectTransform::Placement RectTransform::place_in(const UiRect& parent) const {
  Vec2 corner_min = parent.min + parent.size * anchor_min;
  Vec2 corner_max = parent.min + parent.size * anchor_max;
  Vec2 size = corner_max - corner_min + size_delta;
  Vec2 reference = corner_min + (corner_max - corner_min) * pivot;
  return {reference + anchored_position, size};
}

UiRect RectTransform::rect() const {
  auto g = ui_geometry_of(game_object());
  return g ? g->local_rect : UiRect{};
}

ScreenRect RectTransform::screen_rect() const {
  auto g = ui_geometry_of(game_object());
  return g ? g->screen_bounds() : ScreenRect{};
}

Vec2 RectTransform::canvas_position() const {
  auto g = ui_geometry_of(game_object());
  // Without geometry this gives the same value as an element at the canvas centre.
  return g ? g->canvas_position() : Vec2{0, 0};
}

void RectTransform::set_canvas_position(Vec2 position) {
  GameObject* parent = game_object().parent();
  auto pg = parent ? ui_geometry_of(*parent) : std::nullopt;
  auto g = ui_geometry_of(game_object());
  if (!pg || !g || !pg->canvas_to_local_valid()) return;
  // The wanted pivot in the parent's local space, minus where it is now.
  Vec2 wanted = pg->canvas_to_local(position);
  // Both points are taken into the parent's space, where anchored_position is measured, so their
  // difference can be added directly: wanted 300, now 250, adds 50.
  Vec2 now = pg->canvas_to_local(g->canvas_position());
  anchored_position += wanted - now;
}

bool RectTransform::screen_to_local(Vec2 screen_point, Vec2& local_point) const {
  auto g = ui_geometry_of(game_object());
  // On failure local_point is left as the caller had it.
  if (!g || !g->local_to_screen.invertible()) return false;
  local_point = g->local_to_screen.inverse().apply(screen_point);
  return true;
}

}  // namespace offroad

namespace offroad {

void RectTransform::register_type(TypeRegistry& registry) {
  registry.add<RectTransform>("RectTransform")
      .field("anchor_min", &RectTransform::anchor_min)
      .field("anchor_max", &RectTransform::anchor_max)
      .field("pivot", &RectTransform::pivot)
      .field("size_delta", &RectTransform::size_delta)
      .field("anchored_position", &RectTransform::anchored_position);
}

}  // namespace offroad
