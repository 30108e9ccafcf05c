/*
 * Builds a scene's object tree and looks objects up in it by path; a new object is owned by its
 * parent's child list, or by the scene's root list when it has no parent.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"

namespace offroad {

Scene::~Scene() = default;

GameObject& Scene::create_object(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  if (parent) {
    ref.parent_ = parent;
    // The parent's scene wins over the one this was called on, so a tree never spans two scenes
    // here.
    ref.scene_ = parent->scene_;
    ref.active_in_hierarchy_ = parent->active_in_hierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  engine_->hierarchy_changed();
  return ref;
}

GameObject* Scene::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != first || root->destroy_pending()) continue;
    if (slash == std::string_view::npos) return root.get();
    // Roots may share a name, so when the rest of the path fails under one, the search goes on to
    // the next.
    if (GameObject* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace offroad
