#pragma once
// Fades, locks or lets pointers through a whole panel: its alpha multiplies everything
// drawn under it; with `interactable` off no button, slider or toggle under it reacts;
// with `blocks_raycasts` off pointers pass through everything under it.
#include "platform/core/component.h"

namespace offroad {

class TypeRegistry;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
  bool ignore_parent_groups = false;

  static void register_type(TypeRegistry& registry);
};

// Whether the canvas groups above (and on) an object let it be used / hit.
bool canvas_groups_allow_interaction(const GameObject& object);
bool canvas_groups_allow_raycasts(const GameObject& object);

}  // namespace offroad
