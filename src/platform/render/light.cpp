#include "platform/render/light.h"

#include "platform/core/engine.h"

namespace offroad {

std::vector<Light*> Light::all_lights(const Engine& engine) {
  std::vector<Light*> lights;
  engine.visit_objects([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return true;
    for (Light* l : o.get_components<Light>())
      if (l->enabled()) lights.push_back(l);
    return true;
  });
  return lights;
}

}  // namespace offroad
