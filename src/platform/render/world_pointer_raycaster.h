#pragma once
// Pointers on 3D objects: a ray from a camera through the pointer, into the physics world.
// The screen's cameras (not those drawing into textures, such as a reflection) are tried
// from the one drawn on top down, each within its viewport and for the layers it draws;
// the first hit wins, and a camera that clears the screen hides those under it. Trigger
// volumes do not catch pointers.
//
//   PhysicsPointerRaycaster::install(engine);  // once; the UI system then routes to 3D objects
#include "platform/ui/world_pointer.h"

namespace offroad {

class Engine;

class PhysicsPointerRaycaster final : public WorldPointerRaycaster {
 public:
  explicit PhysicsPointerRaycaster(Engine& engine) : engine_(engine) {}
  // Registers the service (once; returns the one there).
  static WorldPointerRaycaster& install(Engine& engine);

  GameObject* raycast(Vec2 screen_point) const override;
  std::optional<Vec2> screen_point_of(const GameObject& object) const override;

 private:
  Engine& engine_;
};

}  // namespace offroad
