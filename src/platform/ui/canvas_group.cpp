/*
 * Answers whether an object may be used or hit by walking from it up through its parents and
 * asking the enabled canvas groups on the way. Both questions share one walk and differ only in
 * the flag they test. The first refusal ends it, and an object with no groups is allowed.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/engine.h"

namespace offroad {

namespace {
template <class Test>
bool groups_allow(const GameObject& object, Test test) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {  // no list per level: this runs for every control every frame
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      // A disabled group neither refuses nor stops the walk.
      if (!g || !g->enabled()) continue;
      // Tested before ignore_parent_groups, so a group that shuts out its parents can still refuse
      // for itself.
      if (!test(*g)) return false;
      if (g->ignore_parent_groups) return true;
    }
  }
  return true;
}
}  // namespace

bool canvas_groups_allow_interaction(const GameObject& object) {
  return groups_allow(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool canvas_groups_allow_raycasts(const GameObject& object) {
  return groups_allow(object, [](const CanvasGroup& g) { return g.blocks_raycasts; });
}

void CanvasGroup::register_type(TypeRegistry& registry) {
  registry.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocks_raycasts", &CanvasGroup::blocks_raycasts)
      .field("ignore_parent_groups", &CanvasGroup::ignore_parent_groups)
      .operation_fn<float>("set_alpha", [](CanvasGroup& g, float a) { g.alpha = clamp01(a); })
      .operation_fn<bool>("set_interactable", [](CanvasGroup& g, bool on) { g.interactable = on; });
}

}  // namespace offroad
