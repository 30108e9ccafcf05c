#pragma once
// Colour statistics of parts of a picture: how tests (and automation) check what a player
// would see in a frame without comparing against stored images.
//
//   Picture p = *renderer.render_to_image(1280, 720);
//   Color top = mean_color(p, {0, 0, 1, 0.25f});                  // the upper quarter
//   float ui = fraction_of(p, {0.8f, 0.8f, 1, 1}, is_near({1, 0.5f, 0}, 0.1f));
#include <functional>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace offroad {

// Part of a picture in fractions of its size: (0, 0) top-left, (1, 1) bottom-right.
struct PictureRegion {
  float left = 0, top = 0, right = 1, bottom = 1;
};

using PixelTest = std::function<bool(const Color&)>;

Color mean_color(const Picture& picture, PictureRegion region);
// The share (0..1) of the region's pixels that pass the test.
float fraction_of(const Picture& picture, PictureRegion region, const PixelTest& test);
// The colour of one pixel.
Color pixel_color(const Picture& picture, int x, int y);

// Tests for common checks.
PixelTest is_near(Color reference, float tolerance);  // each channel within tolerance
PixelTest is_sky_like();      // blue dominates, fairly bright (a day sky)
PixelTest is_greenish();      // green dominates (grass)

}  // namespace offroad
