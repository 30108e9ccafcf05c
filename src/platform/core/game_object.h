#pragma once
// A game object: a name, a tag, a layer, an active flag, a place in the hierarchy, a
// transform and components. Objects are owned by their parent, root objects by their scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace offroad {

class Engine;
class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void set_name(std::string name);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    if (TransformWatcher* w = transform_.watcher()) w->layer_changed(transform_);
  }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the roots of its scene). With
  // `world_position_stays` the world position, rotation and scale are kept.
  void set_parent(GameObject* parent, bool world_position_stays = true);
  size_t child_count() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A direct child by name, or a path below this object ("Panel/Button").
  GameObject* find(std::string_view path) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  size_t sibling_index() const;
  bool is_child_of(const GameObject& ancestor) const;
  GameObject& root();
  // Path from the scene root, "Canvas/PausePanel/Resume".
  std::string path() const;

  // Components.
  template <class T, class... Args>
  T* add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component), Component::hooks_of<T>());
    return raw;
  }
  // Adds a component made elsewhere (the registry's factory). `hooks` from its type.
  Component* add_component(std::unique_ptr<Component> component, uint32_t hooks);

  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) out.push_back(t);
    return out;
  }
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect_in_children<T>(out, include_inactive);
    return out;
  }
  template <class T>
  T* get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->get_component<T>()) return t;
    return nullptr;
  }
  // By registered type name (or a base type's name).
  Component* get_component(std::string_view type_name) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroy_pending() const { return destroy_pending_; }
  bool live() const { return live_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;

  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto* t : get_components<T>()) out.push_back(t);
    for (const auto& child : children_) child->collect_in_children<T>(out, include_inactive);
  }
  void attach(std::unique_ptr<Component> component, uint32_t hooks);
  void set_scene_recursive(Scene& scene);
  // Applies a change of active-in-hierarchy below this object, running the hooks.
  void refresh_active(bool parent_active);
  void activate_components();
  void deactivate_components();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool live_ = false;  // hooks run (false while a scene or copy is still being built)
  bool destroy_pending_ = false;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::get_component() const {
  return game_object_->get_component<T>();
}
template <class T>
T* Component::get_component_in_children(bool include_inactive) const {
  return game_object_->get_component_in_children<T>(include_inactive);
}

}  // namespace offroad
