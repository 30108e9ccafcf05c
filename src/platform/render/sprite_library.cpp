// UI sprites drawn from signed distance functions: white shapes with soft (one pixel)
// edges on a transparent background, so an image colour can tint them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/render/texture_library.h"

namespace offroad {

namespace {

// Sprite width and height in pixels. The border in sprite_border is measured against this size, so
// change both together.
constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

using V = glm::vec2;
// Signed distance: negative inside. Coordinates run -1..1 with y up.
using Sdf = std::function<float(V)>;

float circle(V p, float r) { return glm::length(p) - r; }
// half is the full half-size, corners included: the box is shrunk by r, then the distance is
// lowered by r to round it, so r must not exceed the smaller half. For half (0.5, 0.5), r 0.1 and
// point (0.8, 0), q is (0.4, -0.4) and the result 0.3.
float rounded_box(V p, V half, float r) {
  V q = glm::abs(p) - half + V(r);
  return glm::length(glm::max(q, V(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
float segment(V p, V a, V b, float width) {
  V pa = p - a, ba = b - a;
  // The position of the nearest point along a to b, clamped so the ends come out round. a and b
  // must differ, or this divides by zero. width is the stroke's radius, half its thickness.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - width;
}
// Takes a span so that a corner list written in place costs no allocation per pixel.
float polygon(V p, std::span<const V> v) {
  // Holds the squared distance until the final square root, which saves a root per edge. The list
  // must not be empty.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    V e = v[j] - v[i], w = p - v[i];
    V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Flips the sign for each edge that a horizontal ray from p crosses, so an odd count means
    // inside. This works for either winding and for concave outlines such as the star.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Lets callers write corners in braces; the list lives until the call returns, so the span stays
// valid.
float polygon(V p, std::initializer_list<V> v) { return polygon(p, std::span<const V>(v.begin(), v.size())); }
float unite(float a, float b) { return std::min(a, b); }
// Keeps a only where it lies outside b. The distance is no longer exact away from the edges, which
// is enough because draw uses it only within half a pixel of an edge.
float subtract(float a, float b) { return std::max(a, -b); }
// An arc of a ring, from angle a0 to a1 (radians, counter-clockwise).
float arc(V p, float radius, float width, float a0, float a1) {
  float angle = std::atan2(p.y, p.x);
  // atan2 gives -pi to pi, so the angle is raised by whole turns until it reaches a0. With the
  // range 0.15 pi to 1.75 pi, an angle of -0.5 pi becomes 1.5 pi and counts as inside. Angles are
  // never lowered, so a0 must not be below -pi.
  auto inside = [&](float a) {
    while (a < a0) a += 2 * kPi;
    return a <= a1;
  };
  if (inside(angle)) return std::abs(glm::length(p) - radius) - width;
  // Beyond the arc's ends the nearest point is an end point, which gives round caps.
  V e0 = V(std::cos(a0), std::sin(a0)) * radius, e1 = V(std::cos(a1), std::sin(a1)) * radius;
  return std::min(glm::length(p - e0), glm::length(p - e1)) - width;
}
// Alternates outer and inner corners, starting at the top by default. Five points give ten
// corners, 36 degrees apart.
std::vector<V> star_points(int points, float outer, float inner, float turn = kPi / 2) {
  std::vector<V> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 ? inner : outer;
    float a = turn + i * kPi / points;
    v.push_back(V(std::cos(a), std::sin(a)) * r);
  }
  return v;
}

std::shared_ptr<Texture> draw(const Sdf& sdf, int size = kSize) {
  auto t = std::make_shared<Texture>(size, size);
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  // One pixel's width in shape coordinates: 2 / 128 = 0.015625.
  float pixel = 2.f / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres. Row 0 is at the bottom, matching the row order of textures.
      V p((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
      // Turns distance into coverage: half a pixel inside gives 1, on the edge 0.5, half a pixel
      // outside 0. An edge pixel thus stores alpha 128.
      float a = std::clamp(0.5f - sdf(p) / pixel, 0.f, 1.f);
      uint8_t* o = &px[(static_cast<size_t>(y) * size + x) * 4];
      // White even where fully transparent, so filtering doesn't blend a dark fringe into the
      // edges.
      o[0] = o[1] = o[2] = 255;
      o[3] = static_cast<uint8_t>(a * 255 + 0.5f);
    }
  t->set_pixels(px);
  t->wrap = TextureWrap::Clamp;
  return t;
}

// The name is compared once and a closure returned, so drawing does no string work per pixel. An
// unknown name gives an empty function, which make_procedural_sprite turns into null.
Sdf shape(std::string_view name) {
  if (name == "rounded_rect") return [](V p) { return rounded_box(p, V(0.98f), 0.4f); };
  if (name == "rounded_rect_outline")
    return [](V p) { return std::abs(rounded_box(p, V(0.92f), 0.36f)) - 0.06f; };
  if (name == "circle") return [](V p) { return circle(p, 0.98f); };
  // Taking the absolute distance and subtracting a half-thickness turns an outline into a band,
  // here from radius 0.74 to 0.98. Other shapes below use the same step.
  if (name == "ring") return [](V p) { return std::abs(circle(p, 0.86f)) - 0.12f; };
  if (name == "knob")
    return [](V p) { return unite(circle(p, 0.62f), std::abs(circle(p, 0.85f)) - 0.08f); };
  if (name == "triangle") return [](V p) { return polygon(p, {{-0.85f, -0.75f}, {0.85f, -0.75f}, {0, 0.85f}}); };
  if (name == "arrow_right" || name == "arrow_left" || name == "arrow_up" || name == "arrow_down") {
    float turn = name == "arrow_right" ? 0 : name == "arrow_up" ? kPi / 2 : name == "arrow_left" ? kPi : -kPi / 2;
    return [turn](V p) {
      // Turns the point backwards instead of the shape forwards, so one right-pointing arrow
      // serves all four names. For arrow_up, (0, 0.5) becomes (0.5, 0), which lies in the head.
      V q(p.x * std::cos(-turn) - p.y * std::sin(-turn), p.x * std::sin(-turn) + p.y * std::cos(-turn));
      float head = polygon(q, {{0.05f, -0.8f}, {0.9f, 0}, {0.05f, 0.8f}});
      float shaft = rounded_box(q - V(-0.4f, 0), V(0.5f, 0.22f), 0.08f);
      return unite(head, shaft);
    };
  }
  if (name == "steering_wheel")
    return [](V p) {
      float rim = std::abs(circle(p, 0.82f)) - 0.13f;
      float hub = circle(p, 0.25f);
      float spokes = unite(segment(p, V(-0.75f, 0.05f), V(0.75f, 0.05f), 0.09f), segment(p, V(0, 0), V(0, -0.75f), 0.09f));
      return unite(rim, unite(hub, spokes));
    };
  if (name == "pedal_gas")
    return [](V p) {
      float body = rounded_box(p, V(0.5f, 0.95f), 0.2f);
      // Farther than any groove, so the first unite takes the groove's own distance.
      float grooves = 1e9f;
      for (int i = -3; i <= 3; ++i) grooves = unite(grooves, rounded_box(p - V(0, i * 0.24f), V(0.34f, 0.05f), 0.04f));
      return subtract(body, grooves);
    };
  if (name == "pedal_brake")
    return [](V p) {
      float body = rounded_box(p, V(0.92f, 0.62f), 0.25f);
      float grooves = 1e9f;
      for (int i = -2; i <= 2; ++i) grooves = unite(grooves, rounded_box(p - V(0, i * 0.22f), V(0.72f, 0.05f), 0.04f));
      return subtract(body, grooves);
    };
  if (name == "handbrake")
    return [](V p) {
      float ring = std::abs(circle(p, 0.8f)) - 0.1f;
      float lever = unite(segment(p, V(-0.3f, -0.45f), V(-0.3f, 0.45f), 0.12f), arc(p - V(-0.05f, 0.2f), 0.25f, 0.12f, -kPi / 2, kPi / 2));
      return unite(ring, lever);
    };
  if (name == "nitro")
    return [](V p) {
      // A flame: a teardrop with a notch.
      float drop = unite(circle(p - V(0, -0.3f), 0.55f), polygon(p, {{-0.52f, -0.15f}, {0, 0.95f}, {0.52f, -0.15f}}));
      return subtract(drop, circle(p - V(0, -0.45f), 0.22f));
    };
  if (name == "pause")
    return [](V p) { return unite(rounded_box(p - V(-0.35f, 0), V(0.18f, 0.75f), 0.06f), rounded_box(p - V(0.35f, 0), V(0.18f, 0.75f), 0.06f)); };
  if (name == "play") return [](V p) { return polygon(p, {{-0.55f, -0.8f}, {0.8f, 0}, {-0.55f, 0.8f}}); };
  if (name == "next")
    return [](V p) {
      return unite(polygon(p, {{-0.85f, -0.7f}, {0.05f, 0}, {-0.85f, 0.7f}}), polygon(p, {{0.0f, -0.7f}, {0.9f, 0}, {0.0f, 0.7f}}));
    };
  if (name == "home")
    return [](V p) {
      float roof = polygon(p, {{-0.95f, 0.05f}, {0, 0.9f}, {0.95f, 0.05f}});
      float walls = rounded_box(p - V(0, -0.4f), V(0.65f, 0.48f), 0.04f);
      float door = rounded_box(p - V(0, -0.55f), V(0.18f, 0.33f), 0.04f);
      return subtract(unite(roof, walls), door);
    };
  if (name == "restart")
    return [](V p) {
      // Leaves a gap of 72 degrees on the right; the arrow head covers the arc's end at 27
      // degrees.
      float ring = arc(p, 0.62f, 0.13f, kPi * 0.15f, kPi * 1.75f);
      float head = polygon(p, {{0.3f, 0.05f}, {0.95f, 0.05f}, {0.62f, 0.55f}});
      return unite(ring, head);
    };
  // The corners are computed once and kept in the closure, not rebuilt for every pixel.
  if (name == "star") return [star = star_points(5, 0.95f, 0.4f)](V p) { return polygon(p, star); };
  if (name == "coin")
    return [star = star_points(5, 0.42f, 0.18f)](V p) {
      float disc = circle(p, 0.95f);
      float groove = std::abs(circle(p, 0.7f)) - 0.05f;
      return subtract(disc, unite(groove, polygon(p, star)));
    };
  if (name == "lock")
    return [](V p) {
      float body = rounded_box(p - V(0, -0.3f), V(0.7f, 0.55f), 0.12f);
      float shackle = arc(p - V(0, 0.25f), 0.42f, 0.1f, 0, kPi);
      // The legs start where the arc ends, at x -0.42 and 0.42, and run down into the body so that
      // no gap shows.
      float legs = unite(segment(p, V(-0.42f, 0.25f), V(-0.42f, 0), 0.1f), segment(p, V(0.42f, 0.25f), V(0.42f, 0), 0.1f));
      float keyhole = unite(circle(p - V(0, -0.22f), 0.13f), rounded_box(p - V(0, -0.45f), V(0.05f, 0.2f), 0.02f));
      return subtract(unite(body, unite(shackle, legs)), keyhole);
    };
  if (name == "check")
    return [](V p) { return unite(segment(p, V(-0.7f, 0), V(-0.2f, -0.5f), 0.14f), segment(p, V(-0.2f, -0.5f), V(0.75f, 0.6f), 0.14f)); };
  if (name == "close")
    return [](V p) { return unite(segment(p, V(-0.65f, -0.65f), V(0.65f, 0.65f), 0.14f), segment(p, V(-0.65f, 0.65f), V(0.65f, -0.65f), 0.14f)); };
  if (name == "gear")
    return [](V p) {
      float angle = std::atan2(p.y, p.x);
      // The outline radius swings eight times per turn, giving eight teeth. Scaling by 3 and
      // clamping flattens tops and valleys, at radius 0.88 and 0.56.
      float teeth = 0.72f + 0.16f * std::clamp(std::cos(angle * 8) * 3, -1.f, 1.f);
      float body = glm::length(p) - teeth;
      return subtract(body, circle(p, 0.3f));
    };
  if (name == "music")
    return [](V p) {
      float heads = unite(circle(p - V(-0.45f, -0.55f), 0.25f), circle(p - V(0.5f, -0.4f), 0.25f));
      float stems = unite(segment(p, V(-0.22f, -0.55f), V(-0.22f, 0.7f), 0.07f), segment(p, V(0.73f, -0.4f), V(0.73f, 0.85f), 0.07f));
      float beam = polygon(p, {{-0.29f, 0.55f}, {0.8f, 0.7f}, {0.8f, 0.95f}, {-0.29f, 0.8f}});
      return unite(heads, unite(stems, beam));
    };
  if (name == "sound")
    return [](V p) {
      float speaker = unite(rounded_box(p - V(-0.6f, 0), V(0.2f, 0.25f), 0.04f), polygon(p, {{-0.5f, -0.25f}, {-0.05f, -0.65f}, {-0.05f, 0.65f}, {-0.5f, 0.25f}}));
      float waves = unite(arc(p - V(-0.05f, 0), 0.4f, 0.07f, -kPi / 4, kPi / 4), arc(p - V(-0.05f, 0), 0.75f, 0.07f, -kPi / 4, kPi / 4));
      return unite(speaker, waves);
    };
  if (name == "camera")
    return [](V p) {
      float body = unite(rounded_box(p - V(0, -0.1f), V(0.9f, 0.6f), 0.15f), rounded_box(p - V(0, 0.55f), V(0.3f, 0.15f), 0.05f));
      float lens = std::abs(circle(p - V(0, -0.1f), 0.33f)) - 0.08f;
      // Cuts a disc of radius 0.45 out of the body but spares the lens band from 0.25 to 0.41,
      // leaving a ring with a thin gap around it.
      return subtract(body, std::max(circle(p - V(0, -0.1f), 0.45f), -lens));
    };
  if (name == "cart")
    return [](V p) {
      float basket = polygon(p, {{-0.7f, 0.45f}, {0.85f, 0.45f}, {0.65f, -0.25f}, {-0.5f, -0.25f}});
      float handle = segment(p, V(-0.95f, 0.7f), V(-0.7f, 0.45f), 0.07f);
      float wheels = unite(circle(p - V(-0.35f, -0.6f), 0.15f), circle(p - V(0.5f, -0.6f), 0.15f));
      return unite(basket, unite(handle, wheels));
    };
  if (name == "gift")
    return [](V p) {
      float box = unite(rounded_box(p - V(0, -0.35f), V(0.75f, 0.5f), 0.06f), rounded_box(p - V(0, 0.28f), V(0.88f, 0.16f), 0.05f));
      float ribbon = unite(rounded_box(p - V(0, -0.15f), V(0.1f, 0.75f), 0.0f), rounded_box(p - V(0, 0.28f), V(0.95f, 0.05f), 0));
      float bow = unite(circle(p - V(-0.25f, 0.62f), 0.2f), circle(p - V(0.25f, 0.62f), 0.2f));
      return unite(subtract(box, ribbon), subtract(bow, circle(p - V(0, 0.62f), 0.08f)));
    };
  return nullptr;
}

}  // namespace

std::shared_ptr<Texture> make_procedural_sprite(std::string_view name) {
  // A plain fill has no edge to smooth, so four pixels a side are enough.
  if (name == "white_square") {
    auto t = Texture::create(4, 4, {1, 1, 1, 1});
    t->wrap = TextureWrap::Clamp;
    return t;
  }
  Sdf sdf = shape(name);
  if (!sdf) return nullptr;
  auto t = draw(sdf);
  t->mipmaps = true;
  return t;
}

// Edge widths in pixels that must contain the whole corner curve. The filled box curves over its
// outer 26.9 pixels, (1 - 0.58) * 64, and the outline over 28.2, so 32 covers both. Other sprites
// get zero.
Vec4 sprite_border(std::string_view name) {
  if (name == "rounded_rect" || name == "rounded_rect_outline") return Vec4(32, 32, 32, 32);
  return Vec4(0);
}

}  // namespace offroad
