/*
 * Finds and orders the scene's cameras, builds their view and projection matrices, and converts
 * points between world, viewport and screen. The conversions and rays multiply the same two
 * matrices, so a change to either moves picking and projection together. The screen functions only
 * add the mapping through the camera's rect around the viewport ones. Both directions need the
 * same screen size to undo each other.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_walk.h"

namespace offroad {

namespace {
// From our left-handed world (z forward) to OpenGL's eye space (z towards the viewer).
const Mat4 kFlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));
}  // namespace

Camera* Camera::main(const Engine& engine) {
  Camera* found = nullptr;
  engine.visit_objects([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return true;
    if (!o.compare_tag("MainCamera")) return true;
    if (Camera* c = o.get_component<Camera>(); c && c->enabled()) {
      found = c;
      return false;
    }
    return true;
  });
  return found;
}

std::vector<Camera*> Camera::all_cameras(const Engine& engine) {
  std::vector<Camera*> cameras;
  collect_cameras(engine, cameras);
  sort_by_depth(cameras);
  return cameras;
}

void Camera::collect_cameras(const Engine& engine, std::vector<Camera*>& out) {
  out.clear();
  visit_active_objects(engine, [&](GameObject& o) {
    for (Camera* c : o.get_components<Camera>())
      if (c->enabled()) out.push_back(c);
  });
}

void Camera::sort_by_depth(std::vector<Camera*>& cameras) {
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

float Camera::cull_distance(int layer) const {
  // No distances set, a layer out of range, or an entry of zero or less all lead to the far plane;
  // with a far plane of 1000, an entry of 1500 also gives 1000.
  if (layer >= 0 && static_cast<size_t>(layer) < layer_cull_distances.size()) {
    float d = layer_cull_distances[layer];
    if (d > 0) return std::min(d, far_clip_plane);
  }
  return far_clip_plane;
}

void Camera::set_layer_cull_distances(const std::array<float, kLayerCount>& distances) {
  layer_cull_distances.assign(distances.begin(), distances.end());
}

Mat4 Camera::view_matrix() const {
  const Transform& t = transform();
  // The camera's scale does not change what it sees.
  Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  // The flip comes last, on a point already in camera space: five units ahead is z = 5 there and
  // -5 for OpenGL.
  return kFlipZ * glm::inverse(world);
}

Mat4 Camera::projection_matrix(float viewport_aspect) const {
  float a = aspect > 0 ? aspect : viewport_aspect;
  // Keeps near above zero and far beyond near, since the matrices divide by far minus near.
  float n = std::max(near_clip_plane, 0.001f);
  float f = std::max(far_clip_plane, n + 0.01f);
  if (orthographic) {
    float h = orthographic_size;
    return glm::ortho(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(field_of_view, 1.f, 179.f)), a, n, f);
}

float Camera::effective_aspect(int screen_width, int screen_height) const {
  if (aspect > 0) return aspect;
  float w = std::max(1.f, screen_width * rect.z), h = std::max(1.f, screen_height * rect.w);
  return w / h;
}

Vec3 Camera::world_to_viewport_point(const Vec3& world, int screen_width, int screen_height) const {
  Mat4 vp = projection_matrix(effective_aspect(screen_width, screen_height)) * view_matrix();
  Vec4 clip = vp * Vec4(world, 1);
  Vec3 local = transform().inverse_transform_point(world);
  // A point in the camera's own plane has w = 0 under perspective; the tiny value avoids dividing
  // by it.
  float w = clip.w != 0 ? clip.w : 1e-6f;
  Vec3 ndc = Vec3(clip) / w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z * transform().lossy_scale().z};
}

Vec3 Camera::world_to_screen_point(const Vec3& world, int screen_width, int screen_height) const {
  Vec3 v = world_to_viewport_point(world, screen_width, screen_height);
  return {(rect.x + v.x * rect.z) * screen_width, (rect.y + v.y * rect.w) * screen_height, v.z};
}

Ray Camera::viewport_point_to_ray(const Vec2& viewport, int screen_width, int screen_height) const {
  Mat4 inv = glm::inverse(projection_matrix(effective_aspect(screen_width, screen_height)) * view_matrix());
  Vec2 ndc = viewport * 2.f - Vec2(1);
  // Depths -1 and 1 are OpenGL's near and far planes, so the ray starts on the near plane and not
  // at the camera's position.
  Vec4 near_point = inv * Vec4(ndc, -1, 1), far_point = inv * Vec4(ndc, 1, 1);
  Vec3 a = Vec3(near_point) / near_point.w, b = Vec3(far_point) / far_point.w;
  return {a, glm::normalize(b - a)};
}

Ray Camera::screen_point_to_ray(const Vec2& screen, int screen_width, int screen_height) const {
  // Undoes world_to_screen_point(): with rect.x and rect.z at 0.5, pixel 1440 of 1920 gives (0.75
  // - 0.5) / 0.5 = 0.5.
  Vec2 viewport((screen.x / std::max(screen_width, 1) - rect.x) / std::max(rect.z, 1e-6f),
                (screen.y / std::max(screen_height, 1) - rect.y) / std::max(rect.w, 1e-6f));
  return viewport_point_to_ray(viewport, screen_width, screen_height);
}

void Camera::rendered() {
  // Counted before the call, so the callback sees this frame included.
  ++render_count_;
  if (on_post_render) {
    // The call may replace itself.
    auto call = on_post_render;
    call(*this);
  }
}

}  // namespace offroad
