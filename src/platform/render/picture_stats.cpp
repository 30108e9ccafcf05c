/*
 * Averages colours or counts matching pixels within a fractional region of a picture. Both
 * statistics visit pixels through for_each_pixel(), and the tests are small functions that
 * fraction_of() calls for each pixel.
 */
#include "platform/render/picture_stats.h"

#include <algorithm>
#include <cmath>

namespace offroad {

namespace {

template <class F>
void for_each_pixel(const Picture& p, PictureRegion r, F&& f) {
  if (p.empty()) return;
  int x0 = std::clamp(static_cast<int>(r.left * p.width), 0, p.width);
  int x1 = std::clamp(static_cast<int>(std::ceil(r.right * p.width)), 0, p.width);
  int y0 = std::clamp(static_cast<int>(r.top * p.height), 0, p.height);
  int y1 = std::clamp(static_cast<int>(std::ceil(r.bottom * p.height)), 0, p.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) f(pixel_color(p, x, y));
}

}  // namespace

Color pixel_color(const Picture& p, int x, int y) {
  // Coordinates outside the picture read the nearest edge pixel; the picture itself must not be
  // empty.
  const uint8_t* px = p.at(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
  return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
}

Color mean_color(const Picture& picture, PictureRegion region) {
  double r = 0, g = 0, b = 0, a = 0;
  size_t n = 0;
  for_each_pixel(picture, region, [&](const Color& c) {
    r += c.r, g += c.g, b += c.b, a += c.a;
    ++n;
  });
  // An empty picture or region gives transparent black instead of a division by zero.
  if (n == 0) return {0, 0, 0, 0};
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), static_cast<float>(a / n)};
}

float fraction_of(const Picture& picture, PictureRegion region, const PixelTest& test) {
  size_t n = 0, hits = 0;
  for_each_pixel(picture, region, [&](const Color& c) {
    ++n;
    if (test(c)) ++hits;
  });
  return n ? static_cast<float>(hits) / n : 0.f;
}

// Alpha is ignored, and the reference is captured by value so the test can outlive this call.
PixelTest is_near(Color ref, float tol) {
  return [ref, tol](const Color& c) {
    return std::abs(c.r - ref.r) <= tol && std::abs(c.g - ref.g) <= tol && std::abs(c.b - ref.b) <= tol;
  };
}

PixelTest is_sky_like() {
  return [](const Color& c) { return c.b > c.r + 0.05f && c.b >= c.g && c.b > 0.35f; };
}

PixelTest is_greenish() {
  return [](const Color& c) { return c.g > c.r * 1.05f && c.g > c.b * 1.1f && c.g > 0.12f; };
}

}  // namespace offroad
