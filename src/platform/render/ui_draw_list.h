#pragma once
// The UI of one frame as triangles in screen pixels (top-left origin, y down), grouped in
// batches that share a texture and a clip rectangle.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace offroad {

struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;
  uint32_t color;  // RGBA8
  // Text drawn from the font's distance-field atlas: x is the edge softness (0 for plain
  // textures), y the edge threshold (lower is bolder).
  Vec2 sdf{0, 0.5f};
};

struct UiClip {
  bool enabled = false;
  int x = 0, y = 0, width = 0, height = 0;  // screen pixels, top-left origin
  bool operator==(const UiClip&) const = default;
};

struct UiBatch {
  const Texture* texture = nullptr;
  UiClip clip;
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;
  int quads = 0;

  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    quads = 0;
  }
  // Starts or continues a batch for this texture and clip.
  void use(const Texture* texture, const UiClip& clip);
  // A quad: corners in order bottom-left, top-left, top-right, bottom-right (as seen),
  // with their texture coordinates.
  void quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], uint32_t color, Vec2 sdf = {0, 0.5f});
  // A fan around vertex 0 (a radial fill).
  void fan(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, uint32_t color);
};

uint32_t pack_color(const Color& c);

}  // namespace offroad
