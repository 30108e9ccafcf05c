/*
 * Maintains the tree of objects, which own their children and components, and runs component hooks
 * as objects are switched on and off. Both set_active and set_parent end in refresh_active, which
 * works out the effective state, runs the hooks here and then goes down to the children. A
 * component attached to a live, active object gets the same steps at once: awake, on_enable, then
 * a queued start. Hooks may change the very object being walked, so the loops use indices and test
 * the flags again after a hook. Changes that could alter the result of a search are reported
 * through hierarchy_changed.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace offroad {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

// Clearing by hand sets the order: children go before components. Left to the members' own
// destruction, the components, declared last, would go first.
GameObject::~GameObject() {
  // Children and components go with their object; the engine has already run their hooks.
  children_.clear();
  components_.clear();
}

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // A root object counts as having an active parent. Switching on a child of an inactive parent
  // only records the wish: true && false is still false, so no hook runs until the parent comes
  // on.
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::refresh_active(bool parent_active) {
  bool now = active_self_ && parent_active;
  // The state below depends on this one alone, so if it stays the same the whole subtree can be
  // skipped.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  engine().hierarchy_changed();
  // While a scene or copy is still being built the flags change but no hooks run.
  if (live_ && !destroy_pending_) {
    if (now) activate_components();
    else deactivate_components();
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(now);
}

void GameObject::activate_components() {
  Engine& e = engine();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!active_in_hierarchy_) return;  // a hook switched the object off again
    if (c.destroy_pending_) continue;
    if (!c.awoken_) {
      // Set before the call, so a hook that leads back here cannot awake the component twice.
      // Awake runs once in a component's life, on_enable each time it comes on.
      c.awoken_ = true;
      c.awake();
    }
    // The flags are read after awake, which may have disabled the component or its object.
    if (c.enabled_ && !c.enable_called_ && active_in_hierarchy_) {
      c.enable_called_ = true;
      c.on_enable();
      e.queue_start(c);
    }
  }
}

void GameObject::deactivate_components() {
  Engine& e = engine();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Only a component that got on_enable gets on_disable, so the two stay paired.
    if (c.enable_called_) {
      c.enable_called_ = false;
      c.on_disable();
    }
    e.scheduler().stop_all(&c);  // sequences end when their object goes inactive
  }
}

void GameObject::attach(std::unique_ptr<Component> component, uint32_t hooks) {
  Component& c = *component;
  c.game_object_ = this;
  c.hooks_ = hooks;
  // typeid on the reference gives the component's actual class, not Component, so the registry
  // finds the right entry.
  if (!c.type_) c.type_ = engine().registry().find(std::type_index(typeid(c)));
  components_.push_back(std::move(component));
  engine().hierarchy_changed();
  engine().register_component(c);
  // On an object that is not live or not active the component just waits; activate_components
  // wakes it later.
  if (live_ && active_in_hierarchy_ && !destroy_pending_) {
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && !c.enable_called_ && active_in_hierarchy_ && !c.destroy_pending_) {
      c.enable_called_ = true;
      c.on_enable();
      engine().queue_start(c);
    }
  }
}

Component* GameObject::add_component(std::unique_ptr<Component> component, uint32_t hooks) {
  Component* raw = component.get();
  attach(std::move(component), hooks);
  return raw;
}

Component* GameObject::get_component(std::string_view type_name) const {
  const TypeInfo* wanted = engine().registry().find(type_name);
  if (!wanted) return nullptr;
  // A component with no registered type cannot be matched by name and is passed over.
  for (const auto& c : components_)
    if (!c->destroy_pending_ && c->type_ && c->type_->is_a(*wanted)) return c.get();
  return nullptr;
}

// Names and tags are what searches go by, so changing either must be announced.
void GameObject::set_name(std::string name) {
  name_ = std::move(name);
  engine().hierarchy_changed();
}

void GameObject::set_tag(std::string tag) {
  tag_ = std::move(tag);
  engine().hierarchy_changed();
}

void GameObject::set_scene_recursive(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->set_scene_recursive(scene);
}

void GameObject::set_parent(GameObject* parent, bool world_position_stays) {
  if (parent == parent_) return;
  // Refuses a move that would make a loop, on which walks up the parents would never end.
  // is_child_of does not count the object itself, hence the separate test.
  if (parent && (parent == this || parent->is_child_of(*this))) {
    log_error(fmt::format("Cannot put {} under its own child {}", name_, parent->name_), this);
    return;
  }
  // The world pose depends on the present parents, so it is taken before the object leaves them.
  Vec3 position = transform_.position();
  Quat rotation = transform_.rotation();
  Vec3 scale = transform_.lossy_scale();
  Engine& e = engine();
  // The watched transforms below this object leave the old parents' count for the new ones'.
  const uint32_t watched = transform_.watched_below_;
  // Must run while parent_ still points to the old parents; the matching call below adds the count
  // to the new ones.
  if (watched != 0) transform_.count_watched_in_parents(-static_cast<int64_t>(watched));
  // From here until it is pushed into a list, self is the object's only owner.
  std::unique_ptr<GameObject> self = e.detach(*this);
  if (parent) {
    parent_ = parent;
    if (scene_ != parent->scene_) set_scene_recursive(*parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    scene_->roots_.push_back(std::move(self));
  }
  if (watched != 0) transform_.count_watched_in_parents(watched);
  e.hierarchy_changed();  // a new place in the search order
  if (world_position_stays) {
    transform_.set_position(position);
    transform_.set_rotation(rotation);
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An axis
    // where the parent's scale is 0 cannot be divided and takes the world value.
    Vec3 parent_scale = parent ? parent->transform_.lossy_scale() : Vec3(1.f);
    transform_.set_local_scale({parent_scale.x != 0 ? scale.x / parent_scale.x : scale.x,
                                parent_scale.y != 0 ? scale.y / parent_scale.y : scale.y,
                                parent_scale.z != 0 ? scale.z / parent_scale.z : scale.z});
  }
  // A new parent: a new world pose and a new place for what watches the hierarchy.
  if (watched != 0) transform_.tell_watchers(true);
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Takes one name per step: "Panel/Button" looks for Panel among the children, then for Button
// among Panel's. Only the first child of a given name is followed, even if a later namesake has
// the rest of the path.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* node = this;
  size_t start = 0;
  while (node && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const GameObject* next = nullptr;
    for (const auto& child : node->children_)
      if (child->name_ == part && !child->destroy_pending_) {
        next = child.get();
        break;
      }
    node = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(node == this ? nullptr : node);
}

size_t GameObject::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

bool GameObject::is_child_of(const GameObject& ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Builds the path from the root down, with no leading slash.
std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

}  // namespace offroad
