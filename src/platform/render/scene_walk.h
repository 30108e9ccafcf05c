#pragma once
// Walks the active objects of every loaded scene (and the persistent one), depth first,
// skipping whole inactive branches: what can be seen is only ever under active objects.
#include "platform/core/engine.h"

namespace offroad {

namespace detail {
template <class F>
void walk_active(GameObject& o, F& visit) {
  if (!o.active_in_hierarchy() || o.destroy_pending()) return;
  visit(o);
  for (const auto& child : o.children()) walk_active(*child, visit);
}
}  // namespace detail

template <class F>
void visit_active_objects(const Engine& engine, F&& visit) {
  Engine& e = const_cast<Engine&>(engine);
  for (Scene* scene : e.scenes().loaded_scenes())
    for (const auto& root : scene->roots()) detail::walk_active(*root, visit);
  for (const auto& root : e.persistent_scene().roots()) detail::walk_active(*root, visit);
}

}  // namespace offroad
