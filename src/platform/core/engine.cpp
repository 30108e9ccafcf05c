/*
 * Owns the scenes and drives everything that happens to their objects: creation and copying,
 * waking, searching, the frame loop and destruction. Components with frame hooks sit in three
 * lists that tick runs in a fixed order, and a component must have had its start before those
 * lists call it. Ordinary destruction only marks and queues its target; process_destroys runs the
 * end hooks and frees it late in the frame. Searches are cached against a hierarchy version, so
 * code that changes what a search could find must call hierarchy_changed(). Hooks may create or
 * destroy objects at nearly any point, which is why queues hold handles and many loops go by
 * index.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"

namespace offroad {

namespace {
// Destroys an object or component `delay` game seconds from now, unless it is gone by then.
template <class T>
void destroy_later(Engine& engine, T* target, float delay) {
  // Filed with no owner, so ending a component does not cancel it. If the target is gone when the
  // call falls due, the handle reads empty and nothing happens.
  engine.scheduler().add_timed_call(nullptr, {}, [&engine, handle = Handle<T>(target)] {
    if (T* t = handle.get()) engine.destroy(t);
  }, engine.time().time + delay);
}
}  // namespace

Engine::Engine() : scenes_(*this), persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {
  app_.persistent_data_path = default_persistent_data_dir();
  app_.shipped_data_path = default_shipped_data_dir();
  services_.add(std::make_unique<WallClock>(time_));
}

Engine::~Engine() {
  // Objects go first (their on-destroy hooks may still use services), then the rest.
  std::vector<std::unique_ptr<Scene>> scenes = std::move(loaded_);
  // With the scenes held in a local, searches made by on-destroy hooks no longer walk them and see
  // only the persistent scene.
  loaded_.clear();
  active_ = nullptr;
  hierarchy_changed();
  for (auto& s : scenes) unload_scene_objects(*s);
  unload_scene_objects(*persistent_);
  // Cleared last because unload_scene_objects still reports to the systems. They are plain
  // pointers, so nothing is freed here.
  systems_.clear();
}

// --- Objects --------------------------------------------------------------------------

GameObject& Engine::create_object(std::string name, GameObject* parent) {
  GameObject& object = scene_for_new_object(parent).create_object(std::move(name), parent);
  object.live_ = true;
  return object;
}

// Works in two passes: first every object and component is made and entered in `map`, then the
// registered fields are copied through that map. The copies are not made live here; the caller can
// still rename or move the tree before passing it to awaken.
GameObject* Engine::copy_tree(const GameObject& original, Scene& scene, GameObject* parent, ReferenceMap& map) {
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& from, GameObject* into) {
    GameObject& to = scene.create_object(from.name_, into);
    to.tag_ = from.tag_;
    to.layer_ = from.layer_;
    to.active_self_ = from.active_self_;
    // Worked out from the new parent, as the original may sit under a different one: an object
    // with active_self_ set that is copied under an inactive parent starts inactive.
    to.active_in_hierarchy_ = from.active_self_ && (into ? into->active_in_hierarchy_ : true);
    to.transform_.set_local_position(from.transform_.local_position());
    to.transform_.set_local_rotation(from.transform_.local_rotation());
    to.transform_.set_local_scale(from.transform_.local_scale());
    map[&from] = &to;
    for (const auto& c : from.components_) {
      // Parts below the root that are already waiting for destruction are left out, so a copy
      // never revives them.
      if (c->destroy_pending_) continue;
      if (!c->type_ || !c->type_->create) {
        log_warning(fmt::format("{} on {} is not a registered component type and was not copied", c->type_name(), from.name_));
        continue;
      }
      std::unique_ptr<Component> made = c->type_->create();
      made->type_ = c->type_;
      made->enabled_ = c->enabled_;
      Component* raw = to.add_component(std::move(made), c->type_->hooks);
      map[c.get()] = raw;
      pairs.emplace_back(c.get(), raw);
    }
    for (const auto& child : from.children_)
      if (!child->destroy_pending_) copy(*child, &to);
    return &to;
  };
  GameObject* root = copy(original, parent);
  // Each component's type chain is followed through `base`, so fields registered on a base type
  // are copied as well.
  hierarchy_changed();  // the copies' tags and active flags were set after they were made
  // Fields last, when every copy exists, so that references inside the tree remap.
  for (auto& [from, to] : pairs)
    for (const TypeInfo* t = from->type_; t; t = t->base)
      for (const auto& f : t->fields) f.copy(*from, *to, map);
  return root;
}

Scene& Engine::scene_for_new_object(GameObject* parent) {
  if (parent) return parent->scene();
  if (!active_) {
    // No scene loaded yet (tests, tools): make an empty one to hold the object.
    loaded_.push_back(std::make_unique<Scene>(*this, "Untitled", -1));
    active_ = loaded_.back().get();
    hierarchy_changed();
  }
  return *active_;
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
  ReferenceMap map;
  GameObject* copy = copy_tree(original, scene_for_new_object(parent), parent, map);
  copy->name_ = original.name_ + "(Clone)";
  // The rename came after copy_tree raised the version, so it is raised again before awake hooks
  // can search by name.
  hierarchy_changed();
  awaken(*copy);
  return copy;
}

GameObject* Engine::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
  ReferenceMap map;
  GameObject* copy = copy_tree(original, scene_for_new_object(parent), parent, map);
  copy->name_ = original.name_ + "(Clone)";
  hierarchy_changed();
  // Placed before waking, so awake and on_enable already see the final position and rotation.
  copy->transform_.set_position(position);
  copy->transform_.set_rotation(rotation);
  awaken(*copy);
  return copy;
}

// Wakes a tree from the top down: an object's own components first, then its children. An object
// that is already live is skipped with everything below it, so one that a hook made through
// create_object is not woken twice.
void Engine::awaken(GameObject& root) {
  if (root.live_) return;
  root.live_ = true;
  Handle<GameObject> keep(&root);
  if (root.active_in_hierarchy_ && !root.destroy_pending_) root.activate_components();
  // A hook may have destroyed the root at once; its child list must not be touched then.
  if (!keep) return;
  for (size_t i = 0; i < root.children_.size(); ++i) awaken(*root.children_[i]);
}

// Marks the object now and frees it in process_destroys. Searches skip it and its children from
// here on, but its components are not marked, so they go on getting their updates until the end of
// the frame.
void Engine::destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0) return destroy_later(*this, object, delay);
  if (object->destroy_pending_) return;
  object->destroy_pending_ = true;
  hierarchy_changed();
  pending_destroy_objects_.emplace_back(object);
}

void Engine::destroy(Component* component, float delay) {
  if (!component) return;
  if (delay > 0) return destroy_later(*this, component, delay);
  if (component->destroy_pending_) return;
  hierarchy_changed();
  if (component->enable_called_) {
    // Switched off at once; the hooks of its end follow at the end of the frame.
    component->enable_called_ = false;
    component->on_disable();
  }
  // From here is_active_and_enabled is false: the component gets no more updates this frame, and
  // set_enabled runs no hooks on it.
  component->destroy_pending_ = true;
  pending_destroy_components_.emplace_back(component);
}

// Runs the end hooks and frees the object before returning, so the caller's pointer must not be
// used afterwards.
void Engine::destroy_immediate(GameObject* object) {
  if (object) destroy_now(*object);
}
void Engine::destroy_immediate(Component* component) {
  if (component) destroy_now(*component);
}

// Takes ownership out of the parent's child list or, for a root, out of the scene's root list. The
// object's own parent_ and scene_ stay as they were, and the result is null if the object is not
// in that list.
std::unique_ptr<GameObject> Engine::detach(GameObject& object) {
  hierarchy_changed();
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  return nullptr;
}

// Runs the closing hooks at most once each, since their flags are cleared before the calls. A
// component that never woke gets no on_destroy. Exceptions are logged and go no further, so one
// failing hook does not keep the rest of a tree from being ended.
void Engine::end_component(Component& c) {
  if (c.enable_called_) {
    c.enable_called_ = false;
    try {
      c.on_disable();
    } catch (const std::exception& e) {
      log_exception(e, &c);
    }
  }
  // Comes after on_disable so that sequences and timed calls started by that hook are stopped too.
  scheduler_.stop_all(&c);
  scheduler_.cancel_timed_calls(&c);
  if (c.awoken_) {
    c.awoken_ = false;
    try {
      c.on_destroy();
    } catch (const std::exception& e) {
      log_exception(e, &c);
    }
  }
}

void Engine::destroy_now(Component& component) {
  Handle<Component> keep(&component);
  component.destroy_pending_ = true;
  hierarchy_changed();
  end_component(component);
  // The hooks may themselves have destroyed this component or its object; everything below would
  // then touch freed memory.
  if (!keep) return;
  unregister_component(component);
  auto& list = component.game_object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &component) {
      // Held in a local past the erase, so the destructor runs when the list no longer contains
      // the component.
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
      hierarchy_changed();
      break;
    }
}

void Engine::destroy_now(GameObject& object) {
  Handle<GameObject> keep(&object);
  object.destroy_pending_ = true;
  hierarchy_changed();
  // Ends the whole tree, parents before children, while all of it is still allocated; the memory
  // goes in one step afterwards. Sizes are read anew on each pass because hooks may add components
  // or children.
  std::function<void(GameObject&)> end = [&](GameObject& o) {
    o.destroy_pending_ = true;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      c.destroy_pending_ = true;
      end_component(c);
      unregister_component(c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) end(*o.children_[i]);
  };
  end(object);
  if (!keep) return;
  std::unique_ptr<GameObject> owned = detach(object);
  owned.reset();  // handles to the tree read empty from here on
  hierarchy_changed();
}

// Repeats until both queues are empty, because end hooks may queue further destruction. Each batch
// is moved out first so that new entries do not disturb the loop over it. An object queued twice,
// or freed along with its parent, shows up as an empty handle and is passed over.
void Engine::process_destroys() {
  while (!pending_destroy_objects_.empty() || !pending_destroy_components_.empty()) {
    auto components = std::move(pending_destroy_components_);
    pending_destroy_components_.clear();
    for (auto& h : components)
      if (Component* c = h.get()) destroy_now(*c);
    auto objects = std::move(pending_destroy_objects_);
    pending_destroy_objects_.clear();
    for (auto& h : objects)
      if (GameObject* o = h.get()) destroy_now(*o);
  }
}

void Engine::unload_scene_objects(Scene& scene) {
  // Systems are told first, while the scene's objects still exist.
  for (System* s : systems_) s->scene_unloading(*this, scene);
  while (!scene.roots_.empty()) destroy_now(*scene.roots_.back());
}

void Engine::dont_destroy_on_load(GameObject& object) {
  // A scene holds only roots directly, so the whole tree above `object` moves, not just the object
  // itself.
  GameObject& root = object.root();
  if (root.scene_ == persistent_.get()) return;
  std::unique_ptr<GameObject> owned = detach(root);
  if (!owned) return;
  owned->set_scene_recursive(*persistent_);
  persistent_->roots_.push_back(std::move(owned));
  hierarchy_changed();
}

// --- Finding --------------------------------------------------------------------------

void Engine::visit_objects(const std::function<bool(GameObject&)>& visit) const {
  // True means carry on and false ends the whole search, across scenes too. An object waiting for
  // destruction hides its entire subtree but lets the walk go on to its siblings.
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    if (o.destroy_pending_) return true;
    if (!visit(o)) return false;
    for (size_t i = 0; i < o.children_.size(); ++i)
      if (!walk(*o.children_[i])) return false;
    return true;
  };
  for (const auto& scene : loaded_)
    for (size_t i = 0; i < scene->roots_.size(); ++i)
      if (!walk(*scene->roots_[i])) return;
  // The persistent scene comes last, so a first-match search prefers an object from a loaded
  // scene.
  for (size_t i = 0; i < persistent_->roots_.size(); ++i)
    if (!walk(*persistent_->roots_[i])) return;
}

GameObject* Engine::find_by_path(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  for (const auto& scene : loaded_)
    if (GameObject* o = scene->find(path)) return o;
  return persistent_->find(path);
}

// One version covers all the entries: any change empties the whole cache. The entries are raw
// pointers, so code that frees an object or component must raise the version, or a later search
// could return a dangling one.
FindCache& Engine::current_find_cache() const {
  if (find_cache_.version != hierarchy_version_) {
    find_cache_.clear();
    find_cache_.version = hierarchy_version_;
  }
  return find_cache_;
}

GameObject* Engine::find(std::string_view name_or_path) const {
  if (name_or_path.find('/') != std::string_view::npos) {
    GameObject* o = find_by_path(name_or_path);
    return o && o->active_in_hierarchy() ? o : nullptr;
  }
  FindCache& cache = current_find_cache();
  if (auto it = cache.by_name.find(name_or_path); it != cache.by_name.end()) return it->second;
  GameObject* found = nullptr;
  visit_objects([&](GameObject& o) {
    if (o.active_in_hierarchy() && o.name() == name_or_path) {
      found = &o;
      return false;
    }
    return true;
  });
  // A miss is stored too, as null, so asking every frame for a name that does not exist costs one
  // walk per hierarchy change.
  cache.by_name.emplace(std::string(name_or_path), found);
  return found;
}

GameObject* Engine::find_with_tag(std::string_view tag) const {
  FindCache& cache = current_find_cache();
  if (auto it = cache.first_with_tag.find(tag); it != cache.first_with_tag.end()) return it->second;
  GameObject* found = nullptr;
  visit_objects([&](GameObject& o) {
    if (o.active_in_hierarchy() && o.tag() == tag) {
      found = &o;
      return false;
    }
    return true;
  });
  cache.first_with_tag.emplace(std::string(tag), found);
  return found;
}

std::vector<GameObject*> Engine::find_objects_with_tag(std::string_view tag) const {
  FindCache& cache = current_find_cache();
  if (auto it = cache.all_with_tag.find(tag); it != cache.all_with_tag.end()) return it->second;
  std::vector<GameObject*> out;
  visit_objects([&](GameObject& o) {
    if (o.active_in_hierarchy() && o.tag() == tag) out.push_back(&o);
    return true;
  });
  cache.all_with_tag.emplace(std::string(tag), out);
  return out;
}

// --- The frame ------------------------------------------------------------------------

void Engine::register_component(Component& c) {
  // The order must match the List enum, since the same index picks the bit, the list and the slot.
  // A type that overrides update and fixed_update enters lists 0 and 2, and its slots_[1] stays
  // -1.
  static constexpr uint32_t bits[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
  for (int k = 0; k < 3; ++k)
    if (c.hooks_ & bits[k]) {
      c.slots_[k] = static_cast<int32_t>(lists_[k].size());
      lists_[k].push_back(&c);
    }
}

void Engine::unregister_component(Component& c) {
  for (int k = 0; k < 3; ++k)
    if (c.slots_[k] >= 0) {
      // Blanked rather than erased: run_list may be walking this list, and erasing would shift the
      // positions stored in other components' slots_.
      lists_[k][c.slots_[k]] = nullptr;
      c.slots_[k] = -1;
      lists_dirty_ = true;
    }
}

void Engine::compact_lists() {
  if (!lists_dirty_) return;
  lists_dirty_ = false;
  for (int k = 0; k < 3; ++k) {
    auto& list = lists_[k];
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    // Positions have moved, so slots_ is written again: [A, null, C] becomes [A, C] and C's slot
    // goes from 2 to 1.
    for (size_t i = 0; i < list.size(); ++i) list[i]->slots_[k] = static_cast<int32_t>(i);
  }
}

void Engine::queue_start(Component& c) {
  if (c.started_ || c.start_queued_) return;
  c.start_queued_ = true;
  pending_start_.emplace_back(&c);
}

void Engine::run_pending_starts() {
  // A start hook may create or enable other components; the loop goes round again for them, so
  // their start also runs before this call returns.
  while (!pending_start_.empty()) {
    auto batch = std::move(pending_start_);
    pending_start_.clear();
    for (auto& h : batch) {
      Component* c = h.get();
      if (!c) continue;
      c->start_queued_ = false;
      if (c->started_ || !c->is_active_and_enabled()) continue;  // on-enable queues it again
      // Set before the call, so a start that throws is not tried again and the component still
      // gets its updates.
      c->started_ = true;
      try {
        c->start();
      } catch (const std::exception& e) {
        log_exception(e, c);
      }
    }
  }
}

void Engine::run_list(List list, void (Component::*hook)()) {
  auto& components = lists_[list];
  const size_t count = components.size();  // components added now start next frame
  for (size_t i = 0; i < count; ++i) {
    // Fetched by index each time, since a hook may grow the list and move its storage. A component
    // removed during the pass leaves a null.
    Component* c = components[i];
    if (!c || !c->started_ || !c->is_active_and_enabled()) continue;
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      log_exception(e, c);
    }
  }
}

void Engine::tick(double real_delta) {
  if (real_delta < 0) real_delta = 0;
  Time& t = time_;
  t.frame_count += 1;
  t.realtime_since_startup += real_delta;
  // Only realtime_since_startup takes the full interval. With a maximum of 0.1 and a time scale of
  // 0.5, a stall of 0.5 s adds 0.5 to it, 0.1 to unscaled_time and 0.05 to time.
  float dt = static_cast<float>(std::min<double>(real_delta, t.maximum_delta_time));
  t.unscaled_delta_time = dt;
  t.unscaled_time += dt;
  t.delta_time = dt * t.time_scale;
  t.time += t.delta_time;

  main_thread_.drain();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->begin_frame(*this);

  // Physics steps for the game time that passed.
  fixed_accumulator_ += t.delta_time;
  float frame_delta = t.delta_time;
  int steps = 0;
  // With a fixed step of 0.02, a frame of 0.05 runs two steps and leaves about 0.01 for the next
  // frame. The small tolerance lets a step run that is short of due only by rounding. The limit of
  // 16 keeps slow steps from piling up ever more work.
  while (fixed_accumulator_ + 1e-9 >= t.fixed_delta_time && t.fixed_delta_time > 0 && steps < 16) {
    fixed_accumulator_ -= t.fixed_delta_time;
    ++steps;
    t.in_fixed_step = true;
    // Code run inside a step reads the step length as delta_time; the frame's own value is put
    // back after each step.
    t.delta_time = t.fixed_delta_time;
    t.fixed_time += t.fixed_delta_time;
    // Needed in every step, because run_list passes over components that have not started.
    run_pending_starts();
    run_list(kFixedList, &Component::fixed_update);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixed_step(*this);
    scheduler_.resume(Scheduler::Phase::AfterFixedStep, t);
    t.in_fixed_step = false;
    t.delta_time = frame_delta;
  }
  if (steps == 16) fixed_accumulator_ = 0;  // too far behind: drop the backlog

  run_pending_starts();
  run_list(kUpdateList, &Component::update);
  // Timed calls come after all updates and before waiting sequences resume, and both come before
  // late_update, which therefore sees their effects in the same frame.
  scheduler_.run_due_timed_calls(t);
  scheduler_.resume(Scheduler::Phase::AfterUpdate, t);
  run_list(kLateList, &Component::late_update);
  scheduler_.resume(Scheduler::Phase::EndOfFrame, t);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->late_frame(*this);

  process_destroys();
  compact_lists();
  // Scene changes wait until no component list is being run. Their hooks can queue more
  // destruction and blank more slots, hence the second round of cleaning up.
  scenes_.apply_pending();
  process_destroys();
  compact_lists();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->end_frame(*this);
}

void Engine::run_frames(int frames, double frame_seconds) {
  // Quitting is checked between frames, so the frame in which it is requested still runs to its
  // end.
  for (int i = 0; i < frames && !app_.quit_requested(); ++i) tick(frame_seconds);
}

void Engine::run_seconds(double seconds, double frame_seconds) {
  // Rounds to the nearest whole frame: 0.11 s at 1/60 s is 6.6 frames and runs 7. Plain truncation
  // could also lose a frame when the quotient lands just under a whole number.
  int frames = static_cast<int>(seconds / frame_seconds + 0.5);
  run_frames(frames, frame_seconds);
}

void Engine::add_system(System& system) {
  // A second registration is ignored. Systems are called in the order they were added, and since
  // only the pointer is kept, a system must be removed before it dies if the engine outlives it.
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Engine::remove_system(System& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void Engine::set_application_paused(bool paused) {
  // Collected as handles before any hook runs, because a hook may change the tree being walked.
  // Having woken is the only test, so disabled components and those on inactive objects are told
  // as well.
  std::vector<Handle<Component>> all;
  visit_objects([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->awoken_) all.emplace_back(c.get());
    return true;
  });
  for (auto& h : all)
    if (Component* c = h.get()) {
      try {
        c->on_application_pause(paused);
      } catch (const std::exception& e) {
        log_exception(e, c);
      }
    }
}

void Engine::application_quit() {
  std::vector<Handle<Component>> all;
  visit_objects([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->awoken_) all.emplace_back(c.get());
    return true;
  });
  for (auto& h : all)
    if (Component* c = h.get()) {
      try {
        c->on_application_quit();
      } catch (const std::exception& e) {
        log_exception(e, c);
      }
    }
  // Comes after the hooks, so each woken component that still exists has been told before the
  // application is marked as quitting.
  app_.quit();
}

}  // namespace offroad
