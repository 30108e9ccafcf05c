#pragma once
// What one frame draws, gathered from the scene on the CPU before any GPU work: cameras
// with their visible, sorted draw items, lights, fog, particle vertices and the UI's
// quads. The GL renderer submits it; benchmarks time building it on its own.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/ui_draw_list.h"

namespace offroad {

// A terrain's texture layers as the terrain shader takes them (up to four).
struct TerrainLayers {
  static constexpr int kMax = 4;
  int count = 0;
  std::array<TexturePtr, kMax> textures;
  std::array<Color, kMax> tints;
  std::array<Vec4, kMax> tiling;  // 1 / repeat size (x, z), offset (x, z)
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  SubMesh range;
  const Material* material = nullptr;
  const TerrainLayers* terrain = nullptr;  // terrain draws only
  Mat4 model{1};
  float distance = 0;  // from the camera along its view, for sorting
  int queue = 2000;
  bool cast_shadows = true;
  bool receive_shadows = true;
  bool mirrored = false;  // negative scale: triangles wind the other way
};

struct ParticleVertex {
  Vec3 position;
  Vec2 uv;
  uint32_t color;  // RGBA8
};

struct ParticleBatch {
  const Texture* texture = nullptr;
  bool additive = false;
  float distance = 0;
  uint32_t first_vertex = 0;  // four vertices a particle
  uint32_t particle_count = 0;
};

// A point or spot light as the shaders take it.
struct LocalLight {
  Vec3 position{0, 0, 0};
  float range = 10;
  Vec3 color{1, 1, 1};  // times intensity
  Vec3 direction{0, 0, 1};
  float cos_outer = -1;  // -1 for point lights
  float cos_inner = -1;
};

struct CameraPass {
  Camera* camera = nullptr;
  // The render target this pass draws into; null: the screen (the 3D view).
  Texture* target = nullptr;
  Mat4 view{1};
  Mat4 projection{1};
  Mat4 view_projection{1};
  Vec3 eye{0, 0, 0};
  Vec3 forward{0, 0, 1};
  // Viewport in pixels of the 3D view, or of the target texture.
  int x = 0, y = 0, width = 0, height = 0;
  CameraClearFlags clear = CameraClearFlags::Skybox;
  Color background;
  const Material* sky = nullptr;
  float far_plane = 1000;
  std::vector<DrawItem> opaque;       // front to back
  std::vector<DrawItem> transparent;  // back to front
  std::vector<ParticleBatch> particles;  // back to front
  std::vector<LocalLight> lights;     // the nearest few
  // Sun shadows for this camera (the first camera that draws the scene gets them).
  bool shadows = false;
  Mat4 shadow_view_projection{1};
  std::vector<DrawItem> shadow_casters;
};

struct FramePlan {
  int target_width = 0, target_height = 0;  // the 3D view (after the resolution scale)
  int screen_width = 0, screen_height = 0;  // the window (UI)
  Vec3 ambient{0.4f, 0.4f, 0.4f};
  bool has_sun = false;
  Vec3 sun_direction{0, 1, 0};  // towards the sun
  Vec3 sun_color{1, 1, 1};
  float shadow_strength = 0.8f;
  // What glossy surfaces mirror (the scene's reflection render target); null: the sky
  // colour. Passes drawing into it come first and do not see it themselves.
  const Texture* reflection = nullptr;
  int shadow_map_size = 0;
  int fog_mode = 0;  // 0 off, else FogMode
  Color fog_color;
  float fog_density = 0, fog_start = 0, fog_end = 1;
  std::vector<CameraPass> passes;  // those drawing into textures first, then by depth
  std::vector<ParticleVertex> particle_vertices;
  UiDrawList ui;

  void clear_keeping_capacity();
};

}  // namespace offroad
