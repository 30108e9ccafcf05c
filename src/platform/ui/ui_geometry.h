#pragma once
// Plain geometry of the user interface.
//
// Two spaces are used:
// - canvas units: the layout space of a canvas, 1920×1080 at the reference resolution,
//   x to the right and y UP (anchors (0, 0) are the bottom-left corner, as UI designers
//   expect). Every element also has its own local space: canvas units with the origin at
//   the element's pivot.
// - screen pixels: the window, origin at the TOP-left corner, y DOWN (the same numbers as
//   mouse and touch positions).
#include <array>

#include "platform/core/math.h"

namespace offroad {

// An axis-aligned rectangle: `min` is the corner with the smallest coordinates.
struct UiRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const UiRect&) const = default;
  // The overlap of two rectangles (zero size when they do not meet).
  static UiRect intersect(const UiRect& a, const UiRect& b);
};

// A rectangle on screen in pixels: (x, y) is its top-left corner.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const ScreenRect&) const = default;
};

// A 2D affine map (rotation, scale, translation; the canvas root also flips y):
// out = linear * in + offset.
struct Affine2 {
  glm::mat2 linear{1.f};
  Vec2 offset{0, 0};

  Vec2 apply(Vec2 p) const { return linear * p + offset; }
  Vec2 apply_vector(Vec2 v) const { return linear * v; }
  Affine2 then(const Affine2& inner) const { return {linear * inner.linear, linear * inner.offset + offset}; }
  // False when the map squashes everything to a line (a zero scale).
  bool invertible() const { return glm::abs(glm::determinant(linear)) > 1e-12f; }
  Affine2 inverse() const;
};

// The four corners of a local rectangle mapped to the screen: bottom-left, top-left,
// top-right, bottom-right in the element's own orientation.
std::array<Vec2, 4> corners_on_screen(const Affine2& local_to_screen, const UiRect& local_rect);
// The screen-aligned bounds of those corners.
ScreenRect bounds_on_screen(const Affine2& local_to_screen, const UiRect& local_rect);

}  // namespace offroad
