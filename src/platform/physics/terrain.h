#pragma once
// Terrain data: a square grid of heights over a rectangle of the world, and the texture
// layers the renderer paints it with. The terrain's corner (grid cell 0, 0) is at its
// object's position; x runs along the grid's columns, z along its rows. Rotation and
// scale of the object are ignored. Heights are stored normalised (0..1 of size.y).
//
// Where the heights come from, first that applies: `heights` (resolution² values),
// `heightmap` (a greyscale PNG or 16-bit RAW file under assets/, resampled to the grid),
// rolling hills from the noise settings when noise_amplitude > 0, else flat ground.
//
// Layers: each has a texture (name) and/or colour and a tiling. Where they go is given by
// `splat_map` (an RGBA image under assets/ whose channels weigh layers 0..3) or else by
// each layer's height and slope range (weights fade over `blend`).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/record_fields.h"

namespace offroad {

struct TerrainLayer {
  std::string texture;       // texture name for the renderer ("" = colour only)
  Color color{1, 1, 1, 1};   // tint (or the colour when there is no texture)
  Vec2 tiling{10, 10};       // metres one texture repeat covers
  Vec2 offset{0, 0};
  // The rule used without a splat map: where the layer lies, in metres of terrain height
  // above the terrain's base and degrees of slope.
  float min_height = -1e9f;
  float max_height = 1e9f;
  float min_slope = 0;
  float max_slope = 90;
  float blend = 2;           // metres / degrees over which the layer fades in at its edges
};

template <class V>
void visit_record(TerrainLayer& l, V&& v) {
  v("texture", l.texture);
  v("color", l.color);
  v("tiling", l.tiling);
  v("offset", l.offset);
  v("min_height", l.min_height);
  v("max_height", l.max_height);
  v("min_slope", l.min_slope);
  v("max_slope", l.max_slope);
  v("blend", l.blend);
}

class Terrain : public Component {
 public:
  // --- Settings (registered fields) ---
  int resolution = 257;          // heights per side of the grid (2..4097)
  Vec3 size{500, 60, 500};       // width (x), height range (y) and length (z) in metres
  std::vector<float> heights;    // resolution² normalised heights, row by row along z
  std::string heightmap;         // image under assets/, used when `heights` is empty
  int noise_seed = 1;
  float noise_amplitude = 0;     // 0..1 of size.y
  float noise_scale = 120;       // metres across one hill
  int noise_octaves = 4;
  std::vector<TerrainLayer> layers;
  std::string splat_map;         // RGBA image under assets/ weighing layers 0..3

  void awake() override;

  // World height of the surface at world (x, z), on the same triangles the collider uses;
  // outside the grid the nearest edge height.
  float sample_height(float x, float z) const;
  // Unit surface normal at world (x, z).
  Vec3 sample_normal(float x, float z) const;
  // Slope in degrees at world (x, z).
  float sample_slope(float x, float z) const;
  // Normalised height at grid point (column ix, row iz), clamped to the grid.
  float height_at(int ix, int iz) const;
  // Layer weights at world (x, z) (summing to 1; one per layer).
  std::vector<float> layer_weights(float x, float z) const;
  // World position of the terrain's corner (its object's position).
  Vec3 origin() const;
  float cell_width() const { return resolution > 1 ? size.x / static_cast<float>(resolution - 1) : size.x; }
  float cell_length() const { return resolution > 1 ? size.z / static_cast<float>(resolution - 1) : size.z; }

  // Replaces the heights (normalised 0..1, resolution² values row by row) and tells the
  // collider and the renderer.
  void set_heights(std::vector<float> normalised, int new_resolution);
  // Replaces the layers; `textures[i]` for layer i keeps its other settings.
  void set_layers(std::vector<TerrainLayer> new_layers);
  void set_layer_textures(const std::vector<std::string>& textures);
  // Call after writing `heights` / `layers` directly.
  void mark_heights_changed() { ++heights_version_; }
  void mark_layers_changed() { ++layers_version_; }
  // Grow when heights or layers change: the collider and renderer rebuild from them.
  uint64_t heights_version() const { return heights_version_; }
  uint64_t layers_version() const { return layers_version_; }
  // Builds the grid from the settings now (awake does it once). Returns false with a log
  // line when a file could not be used (the terrain is then flat).
  bool build_heights();

 private:
  bool ensure_grid() const;
  float splat_weight(int layer, float u, float v) const;
  bool generated_ = false;  // the heights were made here (a rebuild makes them again)
  uint64_t heights_version_ = 1;
  uint64_t layers_version_ = 1;
  std::vector<uint8_t> splat_pixels_;  // RGBA
  int splat_width_ = 0, splat_height_ = 0;
  std::string loaded_splat_;
};

}  // namespace offroad
