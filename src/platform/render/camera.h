#pragma once
// A camera: what part of the scene is drawn from where. Cameras draw in order of `depth`
// (higher on top); the one tagged "MainCamera" is the main camera. Each layer can have its
// own draw distance (0 keeps the far plane), and the quality preset scales them all.
//
// A camera with a target texture (a render target, Texture::find("render:<name>")) draws
// into that texture, before the cameras of the screen, at its target size; materials
// and the scene's reflection then show it. Like any camera it draws only while enabled.
#include <array>
#include <functional>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace offroad {

class Engine;

// What a camera clears before drawing (numbered as scene files write them).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
};

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  bool orthographic = false;
  float field_of_view = 60;       // vertical, degrees
  float orthographic_size = 5;    // half the view height in world units
  float near_clip_plane = 0.3f;
  float far_clip_plane = 1000;
  float depth = 0;                // draw order: higher draws later, on top
  CameraClearFlags clear_flags = CameraClearFlags::Skybox;
  Color background_color{0.19f, 0.30f, 0.47f, 0};
  int culling_mask = -1;          // one bit per layer
  // Per-layer draw distances (32 entries when set; 0 = the far plane).
  std::vector<float> layer_cull_distances;
  Vec4 rect{0, 0, 1, 1};          // viewport: x, y, width, height in 0..1 of the screen
  float aspect = 0;               // 0: from the viewport
  // Draws into this render target instead of the screen (null: the screen), at this size
  // in pixels (the rect is then a part of the target).
  TexturePtr target_texture;
  int target_width = 256;
  int target_height = 256;

  // Whether this camera draws into a texture rather than onto the screen.
  bool renders_to_texture() const { return target_texture != nullptr; }

  // The first active, enabled camera tagged "MainCamera" (null when there is none).
  static Camera* main(const Engine& engine);
  // Every active, enabled camera, in drawing order (those drawing into textures too).
  static std::vector<Camera*> all_cameras(const Engine& engine);
  // The same in two halves, for callers that keep the first between hierarchy changes:
  // the enabled cameras of active objects in scene order, then ordered by depth (stable).
  static void collect_cameras(const Engine& engine, std::vector<Camera*>& out);
  static void sort_by_depth(std::vector<Camera*>& cameras);

  // The draw distance of a layer after the camera's own settings (without the quality
  // preset's scale).
  float cull_distance(int layer) const;
  void set_layer_cull_distances(const std::array<float, kLayerCount>& distances);

  // OpenGL-style matrices (the z axis is flipped from our left-handed world).
  Mat4 view_matrix() const;
  Mat4 projection_matrix(float viewport_aspect) const;
  float effective_aspect(int screen_width, int screen_height) const;

  // Screen points are in pixels from the bottom-left of the screen; viewport points in
  // 0..1 of the camera's rect, with z the distance in front of the camera.
  Vec3 world_to_viewport_point(const Vec3& world, int screen_width, int screen_height) const;
  Vec3 world_to_screen_point(const Vec3& world, int screen_width, int screen_height) const;
  Ray viewport_point_to_ray(const Vec2& viewport, int screen_width, int screen_height) const;
  Ray screen_point_to_ray(const Vec2& screen, int screen_width, int screen_height) const;

  // Rendering bookkeeping: how many frames this camera has drawn, and a call made after
  // each of them (a reflection camera switches itself off there).
  int64_t render_count() const { return render_count_; }
  std::function<void(Camera&)> on_post_render;
  // Called by the renderers after drawing this camera.
  void rendered();

 private:
  int64_t render_count_ = 0;
};

}  // namespace offroad
