#pragma once
// How pointers reach 3D objects. The UI system asks this service (when one is installed,
// see render/world_pointer_raycaster.h) for the object under a pointer that no UI element
// takes; that object then gets the same pointer events a UI element would (down, drag, up,
// click, enter and exit), found by walking up from it to the first object that reacts.
#include <optional>

#include "platform/core/math.h"

namespace offroad {

class GameObject;

class WorldPointerRaycaster {
 public:
  virtual ~WorldPointerRaycaster() = default;
  // The nearest 3D object under a screen point (pixels, origin top-left, y down), or null.
  virtual GameObject* raycast(Vec2 screen_point) const = 0;
  // Where a pointer would touch the object: the middle of its collider (else its origin) as
  // the camera on top that sees it shows it; empty when no camera shows it.
  virtual std::optional<Vec2> screen_point_of(const GameObject& object) const = 0;
};

}  // namespace offroad
