#pragma once
// The place and size of a UI element inside its parent's rectangle, in canvas units
// (1920×1080 at the reference resolution, y up; see ui_geometry.h).
//
// The anchors are fractions of the parent's rectangle (0, 0 = bottom-left, 1, 1 = top-right).
// With both anchors at one point the element has the size `size_delta` and its pivot sits
// `anchored_position` away from that point; with anchors apart the element stretches with
// the parent and `size_delta` is added to the stretched size. The pivot (a fraction of the
// element's own rectangle) is the point that is placed, and the centre of scaling and
// rotation (the object's Transform scale x/y and rotation about z apply to the element and
// everything under it).
//
// An object under a canvas that has no RectTransform fills its parent's rectangle.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_geometry.h"

namespace offroad {

class TypeRegistry;

class RectTransform : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size_delta{100, 100};
  Vec2 anchored_position{0, 0};

  // Where this element goes in a parent rectangle given in the parent's local space:
  // the pivot's position there and the element's size.
  struct Placement {
    Vec2 pivot_position;
    Vec2 size;
  };
  Placement place_in(const UiRect& parent_rect) const;
  // The element's rectangle in its own local space (origin at the pivot) for a size.
  UiRect local_rect_for(Vec2 size) const { return {-pivot * size, size}; }

  // Both anchors at one point, and the pivot placed `offset` from it.
  void set_anchor(Vec2 anchor) { anchor_min = anchor_max = anchor; }
  // Anchors at the parent's corners: the element fills its parent (plus size_delta).
  void stretch() { anchor_min = {0, 0}; anchor_max = {1, 1}; size_delta = {0, 0}; anchored_position = {0, 0}; }

  // --- Laid out on the current screen (through the UI system) ---
  // This element's rectangle in its own local space.
  UiRect rect() const;
  // Its screen-aligned bounds in pixels (top-left origin).
  ScreenRect screen_rect() const;
  // The pivot in the canvas's space (canvas units, the canvas centre at 0, 0).
  Vec2 canvas_position() const;
  // Moves the element so that its pivot lands on a canvas-space point (keeps the anchors).
  void set_canvas_position(Vec2 position);
  // A screen point in this element's local space; false when the element is not laid out.
  bool screen_to_local(Vec2 screen_point, Vec2& local_point) const;

  static void register_type(TypeRegistry& registry);
};

}  // namespace offroad
