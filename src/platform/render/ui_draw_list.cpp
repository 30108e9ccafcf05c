/*
 * Collects one frame's UI geometry as shared vertex and index arrays plus batches, each covering a
 * run of indices drawn with one texture and clip. Call use() before quad() or fan(), because these
 * add their index count to whichever batch is last.
 */
#include "platform/render/ui_draw_list.h"

#include <algorithm>

namespace offroad {

// Red lands in the lowest byte and alpha in the highest. Adding 0.5 rounds to nearest: 0.5 becomes
// 128.
uint32_t pack_color(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void UiDrawList::use(const Texture* texture, const UiClip& clip) {
  if (!batches.empty() && batches.back().texture == texture && batches.back().clip == clip) return;
  // A batch that received no indices is retargeted, so a caller that drew nothing leaves no empty
  // batch behind.
  if (!batches.empty() && batches.back().index_count == 0) {
    batches.back().texture = texture;
    batches.back().clip = clip;
    return;
  }
  batches.push_back({texture, clip, static_cast<uint32_t>(indices.size()), 0});
}

void UiDrawList::quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], uint32_t color, Vec2 sdf) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color, sdf});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  if (!batches.empty()) batches.back().index_count += 6;
  ++quads;
}

void UiDrawList::fan(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, uint32_t color) {
  if (points.size() < 3 || uvs.size() != points.size()) return;
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < points.size(); ++i) vertices.push_back({points[i], uvs[i], color, {0, 0.5f}});
  // Five points give three triangles: 0-1-2, 0-2-3, 0-3-4.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices.insert(indices.end(), {base, base + i, base + i + 1});
    if (!batches.empty()) batches.back().index_count += 3;
  }
  ++quads;
}

}  // namespace offroad
