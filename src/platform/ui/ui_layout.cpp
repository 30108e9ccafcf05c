/*
 * Computes where an element lies on screen by recursing up to its root canvas and composing one
 * map per level on the way back down. root_canvas_geometry() starts the chain, child_geometry()
 * adds a level, and ui_geometry_of() supplies the current screen size.
 */
#include "platform/ui/ui_layout.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace offroad {

ElementGeometry root_canvas_geometry(const Canvas& canvas, Vec2 screen) {
  // With scale 0.5 on a 960×540 screen, the canvas is 1920×1080 units and its top-left corner
  // (-960, 540) maps to pixel (0, 0).
  float s = canvas.scale_factor_for(screen);
  Vec2 size = screen / s;
  ElementGeometry g;
  g.local_rect = {-size * 0.5f, size};
  // Canvas space: origin at the screen centre, y up. Screen: origin top-left, y down.
  g.local_to_screen.linear = glm::mat2(s, 0, 0, -s);
  g.local_to_screen.offset = screen * 0.5f;
  g.canvas_to_screen = g.local_to_screen;
  g.root_canvas = &canvas;
  return g;
}

ElementGeometry child_geometry(const ElementGeometry& parent, const GameObject& child) {
  RectTransform::Placement placement;
  UiRect local;
  if (const auto* rt = child.get_component<RectTransform>()) {
    placement = rt->place_in(parent.local_rect);
    local = rt->local_rect_for(placement.size);
  } else {
    // A plain object fills its parent.
    placement = {parent.local_rect.center(), parent.local_rect.size};
    local = {-placement.size * 0.5f, placement.size};
  }
  const Transform& t = child.transform();
  Vec3 scale = t.local_scale();
  glm::mat2 linear(scale.x, 0, 0, scale.y);
  if (t.local_rotation() != quat_identity) {
    float z = glm::radians(t.local_euler_angles().z);
    float c = std::cos(z), s = std::sin(z);
    // Scale first, then rotation: with scale (2, 1) and 90 degrees, (1, 0) becomes (2, 0), then
    // (0, 2). Only the z angle is used.
    linear = glm::mat2(c, s, -s, c) * linear;
  }
  ElementGeometry g;
  g.local_rect = local;
  // The child's map runs first, taking its local space to the parent's, and the parent's map then
  // leads to pixels.
  g.local_to_screen = parent.local_to_screen.then(Affine2{linear, placement.pivot_position});
  g.canvas_to_screen = parent.canvas_to_screen;
  g.root_canvas = parent.root_canvas;
  return g;
}

std::optional<ElementGeometry> compute_ui_geometry(const GameObject& object, Vec2 screen_size) {
  GameObject* parent = object.parent();
  // A canvas below another canvas is not a root and is laid out like any other child.
  if (const auto* canvas = object.get_component<Canvas>(); canvas && (!parent || !parent->get_component_in_parent<Canvas>()))
    return root_canvas_geometry(*canvas, screen_size);
  if (!parent) return std::nullopt;
  auto pg = compute_ui_geometry(*parent, screen_size);
  if (!pg) return std::nullopt;
  return child_geometry(*pg, object);
}

Vec2 ui_screen_size_of(const GameObject& object) {
  if (const Input* input = object.engine().services().get<Input>()) return input->screen_size();
  return {1920, 1080};
}

std::optional<ElementGeometry> ui_geometry_of(const GameObject& object) {
  return compute_ui_geometry(object, ui_screen_size_of(object));
}

}  // namespace offroad
