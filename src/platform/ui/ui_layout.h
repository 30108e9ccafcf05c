#pragma once
// Laying out UI elements on the screen: from a root canvas down to an element.
#include <optional>

#include "platform/ui/ui_geometry.h"

namespace offroad {

class Canvas;
class GameObject;

// Where one element is on screen.
struct ElementGeometry {
  UiRect local_rect;          // the element's rectangle, origin at its pivot, canvas units
  Affine2 local_to_screen;    // its local space to screen pixels
  Affine2 canvas_to_screen;   // its root canvas's space to screen pixels
  const Canvas* root_canvas = nullptr;

  ScreenRect screen_bounds() const { return bounds_on_screen(local_to_screen, local_rect); }
  std::array<Vec2, 4> screen_corners() const { return corners_on_screen(local_to_screen, local_rect); }
  // The pivot in canvas space.
  Vec2 canvas_position() const { return canvas_to_screen.inverse().apply(local_to_screen.offset); }
  bool canvas_to_local_valid() const { return local_to_screen.invertible(); }
  Vec2 canvas_to_local(Vec2 canvas_point) const {
    return local_to_screen.inverse().apply(canvas_to_screen.apply(canvas_point));
  }
  // A screen point in the element's local space (the element must be invertible).
  Vec2 screen_to_local(Vec2 screen_point) const { return local_to_screen.inverse().apply(screen_point); }
  bool contains_screen_point(Vec2 screen_point) const {
    return local_to_screen.invertible() && local_rect.contains(screen_to_local(screen_point));
  }
};

// The root canvas of a screen of this size.
ElementGeometry root_canvas_geometry(const Canvas& canvas, Vec2 screen_size);
// A child laid out inside its parent.
ElementGeometry child_geometry(const ElementGeometry& parent, const GameObject& child);
// Any element: walks up to its root canvas. Empty when the object is under no canvas.
std::optional<ElementGeometry> compute_ui_geometry(const GameObject& object, Vec2 screen_size);
// The same on the engine's current screen (the input service's screen size, 1920×1080
// when there is none).
std::optional<ElementGeometry> ui_geometry_of(const GameObject& object);
Vec2 ui_screen_size_of(const GameObject& object);

}  // namespace offroad
