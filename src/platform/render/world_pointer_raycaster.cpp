/*
 * Turns a pointer position into the game object under it and, in the other direction, an object
 * into the point where a pointer would have to be. Both directions ask the engine's services for
 * the screen size and walk the camera list from its end, so later cameras take precedence. Nothing
 * is kept between calls beyond the engine reference: cameras, input and the physics world are
 * looked up afresh each time.
 */
#include "platform/render/world_pointer_raycaster.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace offroad {

WorldPointerRaycaster& PhysicsPointerRaycaster::install(Engine& engine) {
  if (auto* existing = engine.services().get<WorldPointerRaycaster>()) return *existing;
  return engine.services().add_as<WorldPointerRaycaster>(std::make_unique<PhysicsPointerRaycaster>(engine));
}

GameObject* PhysicsPointerRaycaster::raycast(Vec2 p) const {
  PhysicsWorld* world = engine_.services().get<PhysicsWorld>();
  if (!world) return nullptr;
  Vec2 screen{1920, 1080};
  if (const Input* input = engine_.services().get<Input>()) screen = input->screen_size();
  // At least one pixel each way keeps the divisions below from dividing by zero.
  const int width = std::max(1, static_cast<int>(screen.x)), height = std::max(1, static_cast<int>(screen.y));
  // Cameras measure screen points from the bottom-left, pointers from the top-left.
  const Vec2 from_bottom{p.x, static_cast<float>(height) - p.y};
  // Viewport rectangles are fractions of the screen, so the point is scaled to match: on 1920 by
  // 1080, a pointer at (960, 270) becomes (960, 810) from the bottom and (0.5, 0.75) here.
  const Vec2 on_screen{from_bottom.x / static_cast<float>(width), from_bottom.y / static_cast<float>(height)};

  std::vector<Camera*> cameras = Camera::all_cameras(engine_);
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    const Camera& camera = **it;
    if (camera.renders_to_texture()) continue;  // a reflection is not on the screen
    const Vec4& r = camera.rect;
    if (on_screen.x < r.x || on_screen.y < r.y || on_screen.x > r.x + r.z || on_screen.y > r.y + r.w) continue;
    const Ray ray = camera.screen_point_to_ray(from_bottom, width, height);
    RaycastHit hit;
    const float reach = std::max(0.f, camera.far_clip_plane - camera.near_clip_plane);
    const auto mask = static_cast<uint32_t>(camera.culling_mask) & layer_mask::default_raycast;
    if (world->raycast(ray.origin, ray.direction, &hit, reach, mask, QueryTriggerInteraction::Ignore))
      if (GameObject* object = hit.game_object()) return object;
    const bool hides_below = camera.clear_flags == CameraClearFlags::Skybox || camera.clear_flags == CameraClearFlags::SolidColor;
    const bool full_screen = r.x <= 0 && r.y <= 0 && r.x + r.z >= 1 && r.y + r.w >= 1;
    // A camera that clears only part of the screen does not end the search: with a rect of width
    // 0.5, the cameras below it still get the pointer.
    if (hides_below && full_screen) break;
  }
  return nullptr;
}

// Finds where the topmost camera that draws the object's layer and has its centre in view puts it.
// Nothing is tested for standing in front, so a raycast at this point may return another object.
std::optional<Vec2> PhysicsPointerRaycaster::screen_point_of(const GameObject& object) const {
  if (!object.active_in_hierarchy()) return std::nullopt;
  Vec3 point = object.transform().position();
  if (const Collider* collider = object.get_component<Collider>()) point = collider->bounds().center();
  Vec2 screen{1920, 1080};
  if (const Input* input = engine_.services().get<Input>()) screen = input->screen_size();
  const int width = std::max(1, static_cast<int>(screen.x)), height = std::max(1, static_cast<int>(screen.y));
  std::vector<Camera*> cameras = Camera::all_cameras(engine_);
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    const Camera& camera = **it;
    if (camera.renders_to_texture()) continue;
    if (!(static_cast<uint32_t>(camera.culling_mask) & layer_mask::of(object.layer()))) continue;
    const Vec3 v = camera.world_to_viewport_point(point, width, height);
    if (v.z <= camera.near_clip_plane || v.z > camera.far_clip_plane) continue;
    if (v.x < 0 || v.y < 0 || v.x > 1 || v.y > 1) continue;
    const Vec3 s = camera.world_to_screen_point(point, width, height);
    return Vec2{s.x, static_cast<float>(height) - s.y};
  }
  return std::nullopt;
}

}  // namespace offroad
