/*
 * Walks the active objects and gathers raw, non-owning pointers to their enabled lights, so one
 * object may contribute several.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/render/scene_walk.h"

namespace offroad {

std::vector<Light*> Light::all_lights(const Engine& engine) {
  std::vector<Light*> lights;
  visit_active_objects(engine, [&](GameObject& o) {
    for (Light* l : o.get_components<Light>())
      if (l->enabled()) lights.push_back(l);
  });
  return lights;
}

}  // namespace offroad
