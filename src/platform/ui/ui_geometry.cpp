/*
 * Computes rectangle overlaps, inverse maps and screen bounds for the layout code.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>

namespace offroad {

UiRect UiRect::intersect(const UiRect& a, const UiRect& b) {
  Vec2 lo = glm::max(a.min, b.min);
  Vec2 hi = glm::min(a.max(), b.max());
  // For x ranges 0 to 10 and 20 to 30, hi - lo is -10; clamping makes it 0.
  return {lo, glm::max(hi - lo, Vec2(0, 0))};
}

Affine2 Affine2::inverse() const {
  // Solves out = linear * in + offset for `in`; requires invertible().
  glm::mat2 inv = glm::inverse(linear);
  return {inv, -(inv * offset)};
}

std::array<Vec2, 4> corners_on_screen(const Affine2& m, const UiRect& r) {
  return {m.apply(r.min), m.apply({r.min.x, r.max().y}), m.apply(r.max()), m.apply({r.max().x, r.min.y})};
}

ScreenRect bounds_on_screen(const Affine2& m, const UiRect& r) {
  auto c = corners_on_screen(m, r);
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace offroad
