/*
 * Fills a square grid of heights between 0 and 1 and answers world-space questions about height,
 * normal, slope and ground layers from it. The grid comes from given values, a height map file or
 * layered noise, in that order, and stays flat if none applies. Sampling scales the stored values
 * by size.y and adds the object's position; its rotation and scale play no part. Layer weights
 * come from a splat image when one was loaded, else from height and slope rules. Two version
 * counters mark changes to heights and layers.
 */
#include "platform/physics/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <stb/stb_image.h>

#include "platform/core/log.h"

namespace offroad {

namespace {

constexpr int kMinResolution = 2;
constexpr int kMaxResolution = 4097;

// Deterministic lattice noise for the rolling-hills terrain.
float lattice(int x, int z, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and overflow give the same
  // hash on each run.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits fit a float exactly, which gives a value from 0 to 1 inclusive.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float smooth(float t) { return t * t * (3 - 2 * t); }

float value_noise(float x, float z, uint32_t seed) {
  // Floor rather than a plain cast keeps cells even across zero: x = -0.25 falls in cell -1 at
  // 0.75, where a cast would give cell 0 and a negative fraction.
  int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  float fx = smooth(x - static_cast<float>(ix)), fz = smooth(z - static_cast<float>(iz));
  float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
  float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
  return (a + (b - a) * fx) * (1 - fz) + (c + (d - c) * fx) * fz;
}

// Weight of a value inside a band with soft edges centred on its limits. For 10 to 20 with blend
// 4, the weight is 0 at 8, 0.5 at 10 and 1 at 12. Swapped limits are put in order, and the
// smallest blend avoids a division by zero.
float ramp(float value, float low, float high, float blend) {
  if (low > high) std::swap(low, high);
  blend = std::max(blend, 1e-4f);
  float in = std::min((value - low) / blend + 0.5f, (high - value) / blend + 0.5f);
  return std::clamp(in, 0.f, 1.f);
}

std::filesystem::path asset_path(const Component& c, const std::string& name) {
  std::filesystem::path p(name);
  if (p.is_absolute()) return p;
  return c.engine().app().shipped_data_path / p;
}

// A square grid of normalised heights from an image or RAW file; empty on failure.
std::vector<float> load_heightmap(const std::filesystem::path& path, int& side, std::string& error) {
  std::vector<float> out;
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (ext == ".raw" || ext == ".r16") {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot open";
      return out;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t count = bytes.size() / 2;
    // A RAW file has no header, so the side is derived from its length: 526338 bytes are 263169
    // samples, a side of 513. Squaring the rounded root below rejects lengths that are not square.
    side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(count))));
    if (side < kMinResolution || static_cast<size_t>(side) * static_cast<size_t>(side) != count || bytes.size() % 2) {
      error = "a RAW height map must hold a square grid of 16-bit values";
      return out;
    }
    out.resize(count);
    // Samples are read low byte first whatever the machine: bytes 0x34, 0x12 make 0x1234, or 4660
    // / 65535, about 0.071.
    for (size_t i = 0; i < count; ++i)
      out[i] = static_cast<float>(bytes[2 * i] | (bytes[2 * i + 1] << 8)) / 65535.f;
    return out;
  }
  int w = 0, h = 0, channels = 0;
  // Asks for one 16-bit channel, so colour images become grey. The buffer belongs to stb and must
  // be freed on each path from here on.
  stbi_us* pixels = stbi_load_16(path.string().c_str(), &w, &h, &channels, 1);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error = why ? why : "cannot read the image";
    return out;
  }
  if (w != h || w < kMinResolution) {
    stbi_image_free(pixels);
    error = "the height map image must be square";
    return out;
  }
  side = w;
  out.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(pixels[i]) / 65535.f;
  stbi_image_free(pixels);
  return out;
}

std::vector<float> resample(const std::vector<float>& src, int src_side, int side) {
  if (src_side == side) return src;
  std::vector<float> out(static_cast<size_t>(side) * side);
  // Maps corner to corner, so the edges stay in place. From 3 samples to 5 the scale is 0.5, and x
  // = 3 reads halfway between source samples 1 and 2. Both sides must be at least 2, which the
  // loader and build_heights ensure.
  float scale = static_cast<float>(src_side - 1) / static_cast<float>(side - 1);
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x) {
      float sx = x * scale, sz = z * scale;
      // The last sample uses the last cell with fraction 1 instead of reading past the row.
      int x0 = std::min(static_cast<int>(sx), src_side - 2), z0 = std::min(static_cast<int>(sz), src_side - 2);
      float fx = sx - x0, fz = sz - z0;
      auto at = [&](int ix, int iz) { return src[static_cast<size_t>(iz) * src_side + ix]; };
      float top = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * fx;
      float bottom = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * fx;
      out[static_cast<size_t>(z) * side + x] = top + (bottom - top) * fz;
    }
  return out;
}

}  // namespace

void Terrain::awake() {
  if (!ensure_grid()) build_heights();
  if (!splat_map.empty() && loaded_splat_ != splat_map) {
    // Remembered before loading, so a file that fails is not tried again on a later awake while
    // the name stays the same.
    loaded_splat_ = splat_map;
    int w = 0, h = 0, channels = 0;
    std::filesystem::path path = asset_path(*this, splat_map);
    // Four channels are forced whatever the file holds, because splat_weight finds layer i in byte
    // i of a 4-byte pixel.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      log_error(fmt::format("Terrain {}: splat map '{}' could not be read ({}); the layer rules are used",
                            game_object().name(), splat_map, stbi_failure_reason() ? stbi_failure_reason() : "unknown"), this);
    } else {
      splat_pixels_.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
      splat_width_ = w;
      splat_height_ = h;
      stbi_image_free(pixels);
    }
  }
}

// Only checks that the grid is usable and builds nothing. The range test comes first, so a
// negative resolution never reaches the multiplication.
bool Terrain::ensure_grid() const {
  return resolution >= kMinResolution && resolution <= kMaxResolution &&
         heights.size() == static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
}

// Returns false when a setting had to be replaced or a source was unusable, but still leaves a
// full grid.
bool Terrain::build_heights() {
  bool ok = true;
  if (resolution < kMinResolution || resolution > kMaxResolution) {
    log_error(fmt::format("Terrain {}: resolution {} is outside {}..{}; 257 is used", game_object().name(), resolution,
                          kMinResolution, kMaxResolution), this);
    resolution = 257;
    ok = false;
  }
  const size_t count = static_cast<size_t>(resolution) * resolution;
  // Heights made by an earlier call are dropped so that changed settings take effect; without the
  // flag they would pass for given ones below.
  if (generated_) heights.clear();
  generated_ = false;
  if (heights.size() == count) {
    // Given inline: keep, but make every value a usable height.
    for (float& h : heights) h = std::isfinite(h) ? std::clamp(h, 0.f, 1.f) : 0.f;
  } else {
    if (!heights.empty()) {
      log_error(fmt::format("Terrain {}: {} heights given for a {}x{} grid; they are not used", game_object().name(),
                            heights.size(), resolution, resolution), this);
      ok = false;
    }
    heights.assign(count, 0.f);
    generated_ = true;
    bool filled = false;
    if (!heightmap.empty()) {
      std::string error;
      int side = 0;
      std::vector<float> loaded = load_heightmap(asset_path(*this, heightmap), side, error);
      if (loaded.empty()) {
        log_error(fmt::format("Terrain {}: height map '{}' could not be used ({}); the terrain is flat",
                              game_object().name(), heightmap, error), this);
        ok = false;
      } else {
        // The file's side need not match the resolution; it is stretched to fit.
        heights = resample(loaded, side, resolution);
        filled = true;
      }
    }
    if (!filled && noise_amplitude > 0) {
      float amplitude = std::clamp(noise_amplitude, 0.f, 1.f);
      float feature = std::max(noise_scale, 1.f);
      int octaves = std::clamp(noise_octaves, 1, 8);
      for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) {
          // Noise is sampled by distance along the ground, so changing the resolution keeps the
          // hills where they are.
          float wx = x * cell_width(), wz = z * cell_length();
          float sum = 0, weight = 1, total = 0, frequency = 1.f / feature;
          for (int o = 0; o < octaves; ++o) {
            // Each octave has its own seed, so the layers do not repeat one pattern. Three octaves
            // weigh 1, 0.5 and 0.25; dividing by their total of 1.75 keeps the result between 0
            // and the amplitude.
            sum += weight * value_noise(wx * frequency, wz * frequency, static_cast<uint32_t>(noise_seed) + o * 101u);
            total += weight;
            weight *= 0.5f;
            frequency *= 2;
          }
          heights[static_cast<size_t>(z) * resolution + x] = amplitude * sum / total;
        }
    }
  }
  ++heights_version_;
  return ok;
}

float Terrain::height_at(int ix, int iz) const {
  if (!ensure_grid()) return 0;
  // Indices outside the grid read the nearest edge sample. The result is the stored 0 to 1 value,
  // not a world height.
  ix = std::clamp(ix, 0, resolution - 1);
  iz = std::clamp(iz, 0, resolution - 1);
  return heights[static_cast<size_t>(iz) * resolution + ix];
}

Vec3 Terrain::origin() const { return transform().position(); }

float Terrain::sample_height(float x, float z) const {
  Vec3 o = origin();
  if (!ensure_grid()) return o.y;
  float gx = std::clamp((x - o.x) / cell_width(), 0.f, static_cast<float>(resolution - 1));
  float gz = std::clamp((z - o.z) / cell_length(), 0.f, static_cast<float>(resolution - 1));
  // On the far edge gx equals resolution - 1, so the last cell is used with fraction 1.
  int ix = std::min(static_cast<int>(gx), resolution - 2);
  int iz = std::min(static_cast<int>(gz), resolution - 2);
  float fx = gx - ix, fz = gz - iz;
  float h00 = height_at(ix, iz), h10 = height_at(ix + 1, iz);
  float h01 = height_at(ix, iz + 1), h11 = height_at(ix + 1, iz + 1);
  // The collider splits each cell along the diagonal from (1, 0) to (0, 1).
  float h;
  // Each half is a flat triangle, so the result matches the collision surface, which blending all
  // four corners would not. With h00 = h11 = 0 and h10 = h01 = 1, the middle gives 1 from either
  // side, where a four-corner blend gives 0.5.
  if (fx + fz <= 1)
    h = h00 + (h10 - h00) * fx + (h01 - h00) * fz;
  else
    h = h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
  return o.y + h * size.y;
}

Vec3 Terrain::sample_normal(float x, float z) const {
  float dx = cell_width(), dz = cell_length();
  float hl = sample_height(x - dx, z), hr = sample_height(x + dx, z);
  float hd = sample_height(x, z - dz), hu = sample_height(x, z + dz);
  // Slopes are taken across two cells. Ground rising 1 m per metre along x gives (-1, 1, 0) before
  // normalising, which sample_slope reports as 45 degrees.
  Vec3 n(-(hr - hl) / (2 * dx), 1, -(hu - hd) / (2 * dz));
  return glm::normalize(n);
}

float Terrain::sample_slope(float x, float z) const {
  Vec3 n = sample_normal(x, z);
  // Rounding can push n.y just above 1, where acos would return NaN.
  return glm::degrees(std::acos(std::clamp(n.y, -1.f, 1.f)));
}

float Terrain::splat_weight(int layer, float u, float v) const {
  // Picks the nearest pixel, without blending. The caller must have pixels loaded and pass a layer
  // from 0 to 3.
  int px = std::clamp(static_cast<int>(u * static_cast<float>(splat_width_ - 1) + 0.5f), 0, splat_width_ - 1);
  int py = std::clamp(static_cast<int>(v * static_cast<float>(splat_height_ - 1) + 0.5f), 0, splat_height_ - 1);
  return splat_pixels_[(static_cast<size_t>(py) * splat_width_ + px) * 4 + layer] / 255.f;
}

std::vector<float> Terrain::layer_weights(float x, float z) const {
  std::vector<float> w(layers.size(), 0.f);
  if (layers.empty()) return w;
  float total = 0;
  if (!splat_pixels_.empty()) {
    Vec3 o = origin();
    float u = std::clamp((x - o.x) / size.x, 0.f, 1.f), v = std::clamp((z - o.z) / size.z, 0.f, 1.f);
    // The image has four channels, so layers from the fifth on keep weight 0.
    for (size_t i = 0; i < layers.size() && i < 4; ++i) total += w[i] = splat_weight(static_cast<int>(i), u, v);
  } else {
    float height = sample_height(x, z) - origin().y;
    float slope = sample_slope(x, z);
    for (size_t i = 0; i < layers.size(); ++i) {
      const TerrainLayer& l = layers[i];
      // Both rules must agree, as either factor at 0 removes the layer. Heights here are world
      // units above the terrain's origin and slopes are degrees.
      w[i] = ramp(height, l.min_height, l.max_height, l.blend) * ramp(slope, l.min_slope, l.max_slope, l.blend);
      total += w[i];
    }
  }
  // Where no layer applies the first one takes over, so the weights still add up to 1 and nothing
  // is divided by zero.
  if (total <= 1e-6f) {
    std::fill(w.begin(), w.end(), 0.f);
    w[0] = 1;
    return w;
  }
  for (float& v : w) v /= total;
  return w;
}

void Terrain::set_heights(std::vector<float> normalised, int new_resolution) {
  resolution = new_resolution;
  heights = std::move(normalised);
  // Marks the values as given, or build_heights would discard them.
  generated_ = false;
  if (!ensure_grid()) {
    log_error(fmt::format("Terrain {}: set_heights needs {}x{} values", game_object().name(), new_resolution,
                          new_resolution), this);
    // Emptied so that build_heights falls back to the height map or noise without reporting the
    // wrong count again.
    heights.clear();
  }
  build_heights();
}

void Terrain::set_layers(std::vector<TerrainLayer> new_layers) {
  layers = std::move(new_layers);
  ++layers_version_;
}

void Terrain::set_layer_textures(const std::vector<std::string>& textures) {
  // Surplus textures are ignored, and layers without a matching entry keep theirs.
  for (size_t i = 0; i < layers.size() && i < textures.size(); ++i) layers[i].texture = textures[i];
  ++layers_version_;
}

}  // namespace offroad
