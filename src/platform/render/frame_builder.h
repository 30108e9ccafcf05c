#pragma once
// Gathers a frame from the scene: cameras in depth order, the renderers and terrains each
// sees (frustum, culling mask, per-layer draw distances scaled by the quality preset),
// sorted for drawing; lights, sky, fog, sun shadows; particle billboards; the UI. Pure
// CPU work, so it is timed on its own and works without a GPU.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/render/frame_plan.h"
#include "platform/render/quality_settings.h"
#include "platform/render/ui_painter.h"

namespace offroad {

class Engine;
class MeshRenderer;
class ParticleSystem;
class Terrain;
class Light;
class TerrainRenderer;

class FrameBuilder {
 public:
  // `target` is the 3D view's size, `screen` the window's (UI) size.
  void build(const Engine& engine, const QualityPreset& quality, int target_width, int target_height, int screen_width,
             int screen_height, FramePlan& plan, bool with_ui = true);

  // The terrain mesh the builder made for a terrain (tests look at it); null before.
  const Mesh* terrain_mesh(const Terrain& terrain) const;

 private:
  // A terrain is drawn in square chunks, each culled on its own and drawn at one of
  // three levels of detail by its distance (skirts hide the seams between levels).
  struct TerrainChunk {
    Aabb bounds;           // local to the terrain's corner
    SubMesh lods[3];       // every grid point, every second, every fourth
  };
  struct TerrainEntry {
    Handle<Terrain> terrain;
    uint64_t heights_version = 0;
    uint64_t layers_version = 0;
    std::shared_ptr<Mesh> mesh;
    std::vector<TerrainChunk> chunks;
    TerrainLayers layers;
  };
  struct Visible {
    MeshRenderer* renderer;
    const Mesh* mesh;
    Mat4 model;
    Aabb bounds;
    int layer;
    bool mirrored;
  };
  struct TerrainDraw {
    TerrainEntry* entry;
    const TerrainRenderer* renderer;
    Mat4 model;
    Aabb bounds;
    int layer;
  };

  void gather(const Engine& engine);
  TerrainEntry& terrain_entry(Terrain& terrain);
  void build_terrain_mesh(TerrainEntry& entry);
  void add_particles(const CameraPass& pass, FramePlan& plan);

  std::vector<Camera*> cameras_;
  std::vector<Visible> renderers_;
  std::vector<TerrainDraw> terrains_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particle_systems_;
  std::unordered_map<const Terrain*, TerrainEntry> terrain_cache_;
  std::vector<const Texture*> refused_targets_;  // said once each: not render targets
  UiPainter ui_;
};

}  // namespace offroad
