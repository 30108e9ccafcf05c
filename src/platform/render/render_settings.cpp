/*
 * Finds the RenderSettings in force by visiting the engine's objects, and adds one on demand for
 * callers that must have it.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"

namespace offroad {

RenderSettings* RenderSettings::find(const Engine& engine) {
  Scene* active = const_cast<Engine&>(engine).scenes().active_scene();
  RenderSettings* first = nullptr;
  RenderSettings* in_active = nullptr;
  engine.visit_objects([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return true;
    if (auto* s = o.get_component<RenderSettings>(); s && s->enabled()) {
      // Remembers the first enabled one as a fallback, used when the active scene has none; a
      // match in the active scene ends the visit early.
      if (!first) first = s;
      if (&o.scene() == active) {
        in_active = s;
        return false;
      }
    }
    return true;
  });
  return in_active ? in_active : first;
}

RenderSettings& RenderSettings::current(Engine& engine) {
  if (RenderSettings* s = find(engine)) return *s;
  GameObject& holder = engine.create_object("RenderSettings");
  return *holder.add_component<RenderSettings>();
}

}  // namespace offroad
