/*
 * Paints the built-in pictures in memory from arithmetic alone. A name is tried against a table of
 * surfaces, then the decals, then the particle sprites, and what is left goes to the sprite maker.
 * A recipe is mostly a function from (u, v) to a colour, built from tiling noise, hashed cells and
 * smooth thresholds, which one shared loop runs for every pixel. Noise and hashes take fixed seeds
 * and no state is kept between calls, so a name gives the same pixels each time, in a new texture.
 * The name list and the paint-later test sit apart from the recipes and must be kept in step with
 * them by hand.
 */
#include "platform/render/texture_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include <stb/stb_perlin.h>

namespace offroad {

namespace {

constexpr int kSize = 256;
constexpr float kPi = 3.14159265f;

struct Rgb {
  float r, g, b;
};
// Clamps t, so callers may pass sums or weights that stray outside 0..1 and still get a colour
// between a and b.
Rgb mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Does not clamp: a factor above 1 may push a channel past 1, which paint cuts off when it writes
// the bytes.
Rgb scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
// Also works with e0 greater than e1, which turns it into a falling edge; the pebbles and decals
// rely on this. With e0 = 0.3, e1 = 0.26 and x = 0.28, t is 0.5 and so is the result, while any x
// above 0.3 gives 0. The two edges must differ, or the division is by zero.
float smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// Noise that tiles over the unit square: each octave wraps at a power of two.
float tile_noise(float u, float v, int frequency, int octaves, unsigned char seed, float gain = 0.5f) {
  float sum = 0, amp = 1, norm = 0;
  int f = frequency;
  // The noise function wraps only at powers of two up to 256, so frequency must be a power of two
  // and octaves that would pass 256 are dropped. Frequency 64 with 2 octaves samples at 64 and
  // 128. At least one octave must run, or norm stays 0.
  for (int o = 0; o < octaves && f <= 256; ++o, f *= 2) {
    // f is both the scale and the wrap period, which makes u = 0 and u = 1 meet without a seam.
    // Each octave takes another z slice and seed, so the layers are not enlarged copies of one
    // another.
    sum += amp * stb_perlin_noise3_seed(u * f, v * f, 0.5f * o, f, f, 0, seed + o);
    norm += amp;
    amp *= gain;
  }
  // Dividing by the summed amplitudes keeps the range the same however many octaves were added.
  return sum / norm;  // about -1..1
}
float tile_noise01(float u, float v, int frequency, int octaves, unsigned char seed) {
  return std::clamp(tile_noise(u, v, frequency, octaves, seed) * 0.5f + 0.5f, 0.f, 1.f);
}

// Fills a texture by calling `shade(u, v)` for each pixel centre; u, v in [0, 1).
using Shader = std::function<Color(float u, float v)>;
std::shared_ptr<Texture> paint(int w, int h, const Shader& shade) {
  auto t = std::make_shared<Texture>(w, h);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampling at pixel centres keeps u and v off exactly 0 and 1, so int(u * cells) stays below
      // cells. Row 0 is v near 0, the bottom of the picture.
      Color c = shade((x + 0.5f) / w, (y + 0.5f) / h);
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The
      // clamp comes first because casting an out-of-range float to a byte is undefined.
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255 + 0.5f);
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255 + 0.5f);
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255 + 0.5f);
      p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255 + 0.5f);
    }
  t->set_pixels(px);
  return t;
}
Color opaque(Rgb c) { return {c.r, c.g, c.b, 1}; }

// Small hashed speckles (grit, pebbles, snow sparkle) that tile with the texture.
// Round pebbles, one at most per cell of a grid over the texture, each with its own place,
// size and shade (0 where there is none).
float pebbles(float u, float v, int cells, unsigned seed, float density) {
  float best = 0;
  int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
  // A pebble's radius reaches 0.6 of a cell and its centre can lie at the cell's edge, so it can
  // spill into the next cell. Looking only at the pixel's own cell would cut such pebbles off
  // straight.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      // Wraps the cell for hashing only, with a second modulo because % keeps the sign: with 48
      // cells, -1 becomes 47. Opposite edges therefore hash the same pebbles.
      int x = ((cx + dx) % cells + cells) % cells, y = ((cy + dy) % cells + cells) % cells;
      uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ (seed * 83492791u);
      h = (h ^ (h >> 13)) * 1274126177u;
      h ^= h >> 16;
      // The low byte of the hash decides whether the cell has a pebble: a density of 0.3 lets
      // through 77 of the 256 values.
      if ((h & 0xff) / 255.f >= density) continue;
      // Uses the unwrapped cell, so a pebble from across the edge lies beside the pixel rather
      // than a whole texture away.
      float px = (cx + dx + ((h >> 8) & 0xff) / 255.f) / cells, py = (cy + dy + ((h >> 16) & 0xff) / 255.f) / cells;
      float radius = (0.25f + 0.35f * ((h >> 24) & 0xff) / 255.f) / cells;
      float d = std::hypot(u - px, v - py);
      // Falls from 1 inside 0.6 of the radius to 0 at the rim, giving the pebble a soft edge.
      float cover = smoothstep(radius, radius * 0.6f, d);
      best = std::max(best, cover * (0.6f + 0.4f * ((h >> 4) & 0xf) / 15.f));
    }
  return best;
}

// The whole cell shares one value, so a speck is a square: 128 cells on a 256 texture give 2 x 2
// pixel blocks. The low 16 bits choose whether there is a speck and the next 8 its strength.
float speckle(float u, float v, int cells, unsigned seed, float density) {
  int cx = static_cast<int>(u * cells) % cells, cy = static_cast<int>(v * cells) % cells;
  uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u ^ (seed * 83492791u);
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h & 0xffff) / 65535.f) < density ? ((h >> 16) & 0xff) / 255.f : 0.f;
}

std::shared_ptr<Texture> asphalt_surface(bool road) {
  return paint(kSize, kSize, [road](float u, float v) {
    float n = tile_noise01(u, v, 32, 3, 71);
    Rgb c = mix(Rgb{0.14f, 0.14f, 0.15f}, Rgb{0.25f, 0.25f, 0.26f}, n);
    c = mix(c, Rgb{0.45f, 0.45f, 0.45f}, speckle(u, v, 128, 72, 0.1f) * 0.6f);
    if (road) {
      // Four dashes per tile, each filling 55% of its quarter: 35 of 64 rows. Markings are painted
      // after the noise and replace it, so they stay evenly coloured.
      if (std::abs(u - 0.5f) < 0.015f && std::fmod(v * 4, 1.f) < 0.55f) c = Rgb{0.92f, 0.85f, 0.35f};
      if (std::abs(u - 0.06f) < 0.012f || std::abs(u - 0.94f) < 0.012f) c = Rgb{0.9f, 0.9f, 0.9f};
    }
    return opaque(c);
  });
}

std::shared_ptr<Texture> wood_surface(bool bark) {
  return paint(kSize, kSize, [bark](float u, float v) {
    if (bark) {
      // Highest where the noise crosses zero, so the light colour follows thin winding lines and
      // the dark one fills the areas between.
      float groove = 1 - std::abs(tile_noise(u * 1, v, 8, 3, 111));
      Rgb c = mix(Rgb{0.18f, 0.12f, 0.08f}, Rgb{0.38f, 0.28f, 0.18f}, groove);
      return opaque(c);
    }
    float plank = std::fmod(u * 4, 1.f);
    // v * 6 * 3 makes 18 whole waves over the tile, so the grain meets itself at top and bottom; a
    // fractional count would show a seam. The int(u * 4) term shifts the phase of each of the four
    // planks so their grain does not line up.
    float grain = 0.5f + 0.5f * std::sin((v * 6 + tile_noise(u, v, 4, 3, 112) * 1.5f + static_cast<int>(u * 4) * 0.3f) * 2 * kPi * 3);
    Rgb c = mix(Rgb{0.45f, 0.28f, 0.14f}, Rgb{0.65f, 0.45f, 0.25f}, grain * 0.7f + tile_noise01(u, v, 32, 2, 113) * 0.3f);
    // Darkens the gap between planks: u * 4 below 0.02 is a single pixel column at this size.
    if (plank < 0.02f) c = scale(c, 0.5f);
    return opaque(c);
  });
}

// The built-in surface pictures by name, each made when first asked for.
struct SurfaceRecipe {
  // Views a string literal, so it stays valid for the whole run. The maker is a plain function
  // pointer, so a recipe's outer lambda cannot capture anything.
  std::string_view name;
  std::shared_ptr<Texture> (*make)();
};

// A new entry also needs its name in procedural_texture_names. If it changes wrap, filter or
// mipmaps, it must be excluded in procedural_texture_paints_later too, since a deferred texture
// ignores the made picture's settings.
const SurfaceRecipe kSurfaces[] = {
    {"white", [] { return Texture::create(4, 4, {1, 1, 1, 1}); }},
    {"black", [] { return Texture::create(4, 4, {0, 0, 0, 1}); }},
    {"grey", [] { return Texture::create(4, 4, {0.5f, 0.5f, 0.5f, 1}); }},
    {"clear", [] { return Texture::create(4, 4, {0, 0, 0, 0}); }},
    {"checker", [] {
      return paint(kSize, kSize, [](float u, float v) {
        // Parity of column plus row. Eight squares a side is even, so the pattern continues across
        // the tile edge.
        bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
        return odd ? Color{0.55f, 0.55f, 0.55f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
      });
    }},
    {"noise", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float n = tile_noise01(u, v, 4, 5, 1);
        return Color{n, n, n, 1};
      });
    }},
    {"gradient", [] {
      auto t = paint(4, kSize, [](float, float v) { return Color{v, v, v, 1}; });
      // With repeat, filtering would blend the white top row into the black bottom row.
      t->wrap = TextureWrap::Clamp;
      return t;
    }},
    {"grass", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float broad = tile_noise01(u, v, 4, 4, 11);
        float fine = tile_noise01(u, v, 64, 2, 12);
        Rgb c = mix(Rgb{0.20f, 0.36f, 0.11f}, Rgb{0.36f, 0.52f, 0.16f}, broad);
        c = mix(c, Rgb{0.45f, 0.45f, 0.20f}, smoothstep(0.68f, 0.85f, tile_noise01(u, v, 8, 3, 13)) * 0.5f);
        // Fine noise varies the brightness from 0.8 to 1.2.
        c = scale(c, 0.8f + 0.4f * fine);
        return opaque(c);
      });
    }},
    {"snow", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float n = tile_noise01(u, v, 4, 5, 21);
        Rgb c = mix(Rgb{0.78f, 0.83f, 0.92f}, Rgb{0.97f, 0.98f, 1.f}, n);
        float s = speckle(u, v, 128, 22, 0.04f);
        c = mix(c, Rgb{1, 1, 1}, s);
        return opaque(c);
      });
    }},
    {"mud", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float n = tile_noise01(u, v, 4, 5, 31);
        float wet = smoothstep(0.55f, 0.7f, tile_noise01(u, v, 8, 3, 32));
        Rgb c = mix(Rgb{0.22f, 0.14f, 0.08f}, Rgb{0.36f, 0.25f, 0.14f}, n);
        c = mix(c, Rgb{0.14f, 0.09f, 0.05f}, wet * 0.8f);
        return opaque(c);
      });
    }},
    {"dirt", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float n = tile_noise01(u, v, 8, 5, 41);
        Rgb c = mix(Rgb{0.38f, 0.28f, 0.18f}, Rgb{0.55f, 0.43f, 0.30f}, n);
        float pebble = pebbles(u, v, 48, 42, 0.3f);
        c = mix(c, Rgb{0.56f, 0.52f, 0.46f}, pebble * 0.55f);
        // Samples the same pebbles slightly offset to darken one side of each as a shadow; the (1
        // - pebble) factor keeps the shadow off the pebble itself. Seed, cell count and density
        // must match the first call.
        c = scale(c, 1 - 0.25f * smoothstep(0.0f, 0.3f, pebbles(u + 0.003f, v - 0.003f, 48, 42, 0.3f)) * (1 - pebble));
        return opaque(c);
      });
    }},
    {"sand", [] {
      return paint(kSize, kSize, [](float u, float v) {
        // Sixteen whole waves keep the tile seamless, and the noise, which tiles too, bends the
        // ripples.
        float ripple = 0.5f + 0.5f * std::sin((v * 16 + tile_noise(u, v, 2, 2, 51) * 2) * 2 * kPi);
        float n = tile_noise01(u, v, 32, 2, 52);
        Rgb c = mix(Rgb{0.76f, 0.66f, 0.46f}, Rgb{0.88f, 0.79f, 0.58f}, 0.6f * ripple + 0.4f * n);
        return opaque(c);
      });
    }},
    {"rock", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float ridge = 1 - std::abs(tile_noise(u, v, 4, 5, 61));
        float n = tile_noise01(u, v, 16, 3, 62);
        Rgb c = mix(Rgb{0.30f, 0.29f, 0.28f}, Rgb{0.58f, 0.56f, 0.53f}, ridge * 0.7f + n * 0.3f);
        return opaque(c);
      });
    }},
    {"asphalt", [] { return asphalt_surface(false); }},
    {"road", [] { return asphalt_surface(true); }},
    {"concrete", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float n = tile_noise01(u, v, 8, 5, 81);
        Rgb c = mix(Rgb{0.52f, 0.52f, 0.50f}, Rgb{0.70f, 0.70f, 0.68f}, n);
        // One-pixel joints at the start of each half, so a tile shows 2 x 2 slabs.
        if (std::fmod(u * 2, 1.f) < 0.01f || std::fmod(v * 2, 1.f) < 0.01f) c = scale(c, 0.6f);
        return opaque(c);
      });
    }},
    {"ice", [] {
      return paint(kSize, kSize, [](float u, float v) {
        // Cracks run where the noise crosses zero: full at 0, half at 0.02 and gone from 0.04 on.
        float crack = 1 - smoothstep(0.0f, 0.04f, std::abs(tile_noise(u, v, 4, 3, 91)));
        float n = tile_noise01(u, v, 4, 4, 92);
        Rgb c = mix(Rgb{0.62f, 0.78f, 0.90f}, Rgb{0.85f, 0.93f, 0.98f}, n);
        c = mix(c, Rgb{1, 1, 1}, crack * 0.6f);
        return opaque(c);
      });
    }},
    {"water", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float w = tile_noise01(u, v, 8, 4, 101);
        float glint = smoothstep(0.72f, 0.8f, tile_noise01(u, v, 16, 2, 102));
        Rgb c = mix(Rgb{0.10f, 0.28f, 0.40f}, Rgb{0.20f, 0.45f, 0.58f}, w);
        c = mix(c, Rgb{0.8f, 0.9f, 1.f}, glint * 0.5f);
        return Color{c.r, c.g, c.b, 0.8f};
      });
    }},
    {"wood", [] { return wood_surface(false); }},
    {"bark", [] { return wood_surface(true); }},
    {"leaves", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float n = tile_noise01(u, v, 16, 4, 121);
        Rgb c = mix(Rgb{0.08f, 0.22f, 0.07f}, Rgb{0.24f, 0.45f, 0.14f}, n);
        return opaque(c);
      });
    }},
    {"metal", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float brushed = tile_noise01(u * 1, v, 64, 2, 131) * 0.3f + tile_noise01(u, v, 4, 2, 132) * 0.7f;
        Rgb c = mix(Rgb{0.55f, 0.56f, 0.58f}, Rgb{0.78f, 0.79f, 0.80f}, brushed);
        return opaque(c);
      });
    }},
    {"tyre", [] {
      return paint(kSize, kSize, [](float u, float v) {
        // Chevron tread around the tyre (u runs around it, v across).
        float chevron = std::fmod(u * 24 + std::abs(v - 0.5f) * 2, 1.f);
        // Limiting the grooves to within 0.42 of the middle leaves a smooth shoulder of 8% on
        // either side.
        float groove = chevron < 0.25f && std::abs(v - 0.5f) < 0.42f ? 0.55f : 1.f;
        float n = tile_noise01(u, v, 32, 2, 141);
        Rgb c = scale(Rgb{0.12f, 0.12f, 0.12f}, groove * (0.85f + 0.3f * n));
        return opaque(c);
      });
    }},
    {"clouds", [] {
      return paint(kSize, kSize, [](float u, float v) {
        float n = tile_noise01(u, v, 4, 6, 151);
        // The colour is plain white and the shape lies in alpha alone: clear up to 0.45, solid
        // from 0.75.
        float a = smoothstep(0.45f, 0.75f, n);
        return Color{1, 1, 1, a};
      });
    }},
};

std::shared_ptr<Texture> surface(std::string_view name) {
  for (const SurfaceRecipe& recipe : kSurfaces)
    if (recipe.name == name) return recipe.make();
  return nullptr;
}

// Null for an unknown name. Single-colour motifs go through draw; wood and camo return directly
// because they need several colours.
std::shared_ptr<Texture> decal(std::string_view name) {
  auto draw = [](const std::function<float(float, float)>& coverage, Rgb colour) {
    // Capturing by reference is fine because paint runs the shader to the end before it returns.
    // Transparent pixels keep the motif's colour, so filtered edges do not darken.
    return paint(kSize, kSize, [&](float u, float v) {
      float a = coverage(u, v);
      return Color{colour.r, colour.g, colour.b, std::clamp(a, 0.f, 1.f)};
    });
  };
  std::shared_ptr<Texture> t;
  if (name == "decal_stripes")
    t = draw([](float u, float) { return (std::abs(u - 0.42f) < 0.05f || std::abs(u - 0.58f) < 0.05f) ? 1.f : 0.f; }, {1, 1, 1});
  else if (name == "decal_flames")
    t = draw([](float u, float v) {
      // Tongue length along u for this v. Leaving the noise out, the tips reach u = 0.48 and the
      // dips u = 0.13, as the wave weakens with (1 - u).
      float tongue = 0.35f + 0.25f * std::sin(v * 7 * 2 * kPi) * (1 - u) + 0.1f * tile_noise(u, v, 8, 2, 161);
      return smoothstep(tongue + 0.02f, tongue - 0.02f, u);
    }, {1.0f, 0.45f, 0.05f});
  else if (name == "decal_stars")
    t = draw([](float u, float v) {
      float cu = std::fmod(u * 4, 1.f) - 0.5f, cv = std::fmod(v * 4, 1.f) - 0.5f;
      float angle = std::atan2(cv, cu), radius = std::sqrt(cu * cu + cv * cv);
      // Five-pointed outline in polar form: tips at 0.34 and notches at 0.10 of a cell, so a star
      // stays inside its own cell.
      float star = 0.22f + 0.12f * std::cos(5 * angle);
      return smoothstep(star + 0.02f, star - 0.02f, radius);
    }, {1, 0.9f, 0.2f});
  else if (name == "decal_checker")
    t = draw([](float u, float v) { return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? 1.f : 0.f; }, {0.05f, 0.05f, 0.05f});
  else if (name == "decal_wood")
    return surface("wood");
  else if (name == "decal_camo")
    return paint(kSize, kSize, [](float u, float v) {
      float a = tile_noise01(u, v, 4, 3, 171), b = tile_noise01(u, v, 4, 3, 172);
      Rgb c = a > 0.55f ? Rgb{0.25f, 0.30f, 0.15f} : (b > 0.5f ? Rgb{0.45f, 0.40f, 0.25f} : Rgb{0.15f, 0.15f, 0.10f});
      // Alpha starts at b = 0.45 but the second colour only at 0.5, which leaves the dark colour
      // as a rim. With a = 0.5, b = 0.47 is dark and solid, while 0.4 is transparent.
      return Color{c.r, c.g, c.b, (a > 0.55f || b > 0.45f) ? 1.f : 0.f};
    });
  else if (name == "decal_tribal")
    t = draw([](float u, float v) {
      float band = std::abs(tile_noise(u, v, 2, 3, 181));
      return smoothstep(0.12f, 0.08f, band);
    }, {0.05f, 0.05f, 0.05f});
  else if (name == "decal_dots")
    t = draw([](float u, float v) {
      float cu = std::fmod(u * 8, 1.f) - 0.5f, cv = std::fmod(v * 8, 1.f) - 0.5f;
      return smoothstep(0.3f, 0.26f, std::sqrt(cu * cu + cv * cv));
    }, {1, 1, 1});
  return t;
}

std::shared_ptr<Texture> particle(std::string_view name) {
  constexpr int n = 64;
  std::shared_ptr<Texture> t;
  if (name == "particle_soft")
    t = paint(n, n, [](float u, float v) {
      // Distance from the centre, scaled to reach 1 at the middle of each side, so the corners lie
      // beyond 1 and come out transparent.
      float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
      float a = std::clamp(1 - d, 0.f, 1.f);
      return Color{1, 1, 1, a * a};
    });
  else if (name == "particle_smoke")
    t = paint(n, n, [](float u, float v) {
      float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
      float puff = tile_noise01(u, v, 4, 3, 191);
      float a = std::clamp(1 - d, 0.f, 1.f) * (0.5f + 0.5f * puff);
      return Color{1, 1, 1, a};
    });
  else if (name == "particle_spark")
    t = paint(n, n, [](float u, float v) {
      float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
      // A narrow bright core over a wide faint glow. The sum is 1.4 at the centre, hence the
      // clamp, and about 0.21 halfway out.
      float core = std::exp(-d * d * 18), glow = std::clamp(1 - d, 0.f, 1.f) * 0.4f;
      return Color{1, 1, 1, std::clamp(core + glow, 0.f, 1.f)};
    });
  else if (name == "particle_square")
    t = Texture::create(8, 8, {1, 1, 1, 1});
  else if (name == "particle_drop")
    t = paint(16, n, [](float u, float v) {
      float a = std::clamp(1 - std::abs(u - 0.5f) * 2, 0.f, 1.f) * std::clamp(1 - std::abs(v - 0.5f) * 2, 0.f, 1.f);
      return Color{1, 1, 1, a};
    });
  else if (name == "particle_star")
    t = paint(n, n, [](float u, float v) {
      float x = u - 0.5f, y = v - 0.5f;
      float r = std::sqrt(x * x + y * y), angle = std::atan2(y, x);
      // The eighth power narrows the four arms, which reach 0.38 along the axes and fall back to
      // 0.18 on the diagonals.
      float star = 0.18f + 0.2f * std::pow(std::abs(std::cos(2 * angle)), 8.f);
      return Color{1, 1, 1, smoothstep(star + 0.03f, star - 0.03f, r)};
    });
  // Keeps filtering from pulling in pixels of the opposite edge. t is null when no name matched.
  if (t) t->wrap = TextureWrap::Clamp;
  return t;
}

}  // namespace

std::shared_ptr<Texture> make_procedural_texture(std::string_view name) {
  if (auto t = surface(name)) return t;
  if (auto t = decal(name)) return t;
  if (auto t = particle(name)) return t;
  return make_procedural_sprite(name);
}

// Must list each name the makers know, as nothing derives it from them. The views point at
// literals and outlive the vector.
std::vector<std::string_view> procedural_texture_names() {
  return {"white", "black", "grey", "clear", "checker", "noise", "gradient", "grass", "snow", "mud", "dirt", "sand",
          "rock", "asphalt", "road", "concrete", "ice", "water", "wood", "bark", "leaves", "metal", "tyre", "clouds",
          "decal_stripes", "decal_flames", "decal_stars", "decal_checker", "decal_wood", "decal_camo", "decal_tribal",
          "decal_dots", "particle_soft", "particle_smoke", "particle_spark", "particle_square", "particle_drop",
          "particle_star", "rounded_rect", "rounded_rect_outline", "circle", "ring", "arrow_left", "arrow_right",
          "arrow_up", "arrow_down", "triangle", "steering_wheel", "pedal_gas", "pedal_brake", "handbrake", "nitro",
          "pause", "play", "home", "restart", "next", "star", "coin", "lock", "check", "close", "gear", "music",
          "sound", "camera", "cart", "gift", "knob", "white_square"};
}

// Answers from the name alone, without painting. Particles fall through to false, since their
// clamped wrap would be lost on a deferred texture.
bool procedural_texture_paints_later(std::string_view name) {
  // The plain colours are tiny and the gradient clamps: those are made at once.
  for (std::string_view small : {"white", "black", "grey", "clear", "gradient"})
    if (name == small) return false;
  // Tests the prefix only. The decals have no table, so the name list decides; a decal missing
  // there is reported as not deferrable.
  if (name.rfind("decal_", 0) == 0) {
    for (std::string_view known : procedural_texture_names())
      if (known == name) return true;
    return false;
  }
  for (const SurfaceRecipe& recipe : kSurfaces)
    if (recipe.name == name) return true;
  return false;
}

}  // namespace offroad
