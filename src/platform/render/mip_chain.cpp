/*
 * Averages a RGBA8 picture down to the next mipmap level. Even sizes take a fast path over plain
 * 2x2 blocks; any odd side goes through a general loop that works out the source span of each
 * pixel.
 */
#include "platform/render/mip_chain.h"

#include <algorithm>

namespace offroad {

MipLevel half_size_rgba(const uint8_t* pixels, int width, int height) {
  MipLevel out;
  out.width = std::max(width / 2, 1);
  out.height = std::max(height / 2, 1);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  if (width % 2 == 0 && height % 2 == 0) {
    // The usual case, kept to plain 2x2 blocks.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < out.height; ++y) {
      const uint8_t* top = pixels + static_cast<size_t>(y) * 2 * row;
      const uint8_t* bottom = top + row;
      uint8_t* o = &out.pixels[static_cast<size_t>(y) * out.width * 4];
      // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 gives (2 + 2) / 4 = 1.
      for (int x = 0; x < out.width; ++x, top += 8, bottom += 8, o += 4)
        for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((top[c] + top[c + 4] + bottom[c] + bottom[c + 4] + 2) / 4);
    }
    return out;
  }
  // The source columns (rows) of a destination pixel: 2x and 2x+1, and on an odd size the
  // last destination pixel also takes the source's last one.
  auto span = [](int dest, int dest_size, int source_size, int& first, int& last) {
    // The clamps matter when a side is 1, where 2x+1 would lie outside. For a width of 5 the
    // result is 2 wide: pixel 0 takes columns 0 to 1, pixel 1 takes 2 to 4.
    first = std::min(dest * 2, source_size - 1);
    last = std::min(dest * 2 + 1, source_size - 1);
    if (dest == dest_size - 1) last = source_size - 1;
  };
  for (int y = 0; y < out.height; ++y) {
    int y0 = 0, y1 = 0;
    span(y, out.height, height, y0, y1);
    for (int x = 0; x < out.width; ++x) {
      int x0 = 0, x1 = 0;
      span(x, out.width, width, x0, x1);
      // A block holds up to 3x3 pixels here, so the divisor is counted, and half of it is added to
      // round to nearest.
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned count = 0;
      for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) {
          const uint8_t* p = &pixels[(static_cast<size_t>(sy) * width + sx) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
          ++count;
        }
      uint8_t* o = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
      for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return out;
}

}  // namespace offroad
