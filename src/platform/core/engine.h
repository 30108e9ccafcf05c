#pragma once
// The engine of one run: the clocks, the scenes and their objects, the frame loop, timed
// calls and sequences, the component registry, settings, application facts and services.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/find_cache.h"
#include "platform/core/game_object.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/services.h"
#include "platform/core/settings.h"
#include "platform/core/system.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace offroad {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  TypeRegistry& registry() { return registry_; }
  const TypeRegistry& registry() const { return registry_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  Application& app() { return app_; }
  Services& services() { return services_; }
  const Services& services() const { return services_; }
  MainThreadQueue& main_thread() { return main_thread_; }

  // --- Objects ---
  // A new live object in the active scene (or under `parent`).
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  // A deep copy of `original` (a template or any object) with its components; references
  // inside it point into the copy. The copy is named original name + "(Clone)".
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  // Copies a tree without waking it (scene loaders use it to expand templates).
  GameObject* copy_tree(const GameObject& original, Scene& scene, GameObject* parent, ReferenceMap& map);
  // Runs awake / on-enable over a tree built with Scene::create_object.
  void awaken(GameObject& root);

  // Destruction at the end of this frame (or after `delay` seconds of game time).
  void destroy(GameObject* object, float delay = 0);
  void destroy(Component* component, float delay = 0);
  void destroy_immediate(GameObject* object);
  void destroy_immediate(Component* component);
  // Keeps a root object (the root of `object`) alive across scene loads.
  void dont_destroy_on_load(GameObject& object);
  Scene& persistent_scene() { return *persistent_; }

  // --- Finding (active objects only unless said; a disabled component on an active object
  // is found, as the common engines do) ---
  GameObject* find(std::string_view name_or_path) const;
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_objects_with_tag(std::string_view tag) const;
  // By path from a scene root, active or not ("Canvas/PausePanel").
  GameObject* find_by_path(std::string_view path) const;
  // Searches by type walk every object once and then answer from the find cache until the
  // hierarchy changes (components that look up the listener or a manager every frame).
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const {
    const FindCache::TypeKey key{std::type_index(typeid(T)), include_inactive};
    FindCache& cache = current_find_cache();
    if (auto it = cache.first_of_type.find(key); it != cache.first_of_type.end()) return static_cast<T*>(it->second);
    T* found = nullptr;
    visit_objects([&](GameObject& o) {
      if (!include_inactive && !o.active_in_hierarchy()) return true;
      for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) {
          found = t;
          return false;
        }
      return true;
    });
    cache.first_of_type.emplace(key, found);
    return found;
  }
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    const FindCache::TypeKey key{std::type_index(typeid(T)), include_inactive};
    FindCache& cache = current_find_cache();
    std::vector<T*> out;
    if (auto it = cache.all_of_type.find(key); it != cache.all_of_type.end()) {
      out.reserve(it->second.size());
      for (void* t : it->second) out.push_back(static_cast<T*>(t));
      return out;
    }
    visit_objects([&](GameObject& o) {
      if (!include_inactive && !o.active_in_hierarchy()) return true;
      for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) out.push_back(t);
      return true;
    });
    cache.all_of_type.emplace(key, std::vector<void*>(out.begin(), out.end()));
    return out;
  }
  // Every object of every loaded scene, depth first; stop by returning false.
  void visit_objects(const std::function<bool(GameObject&)>& visit) const;

  // Grows whenever a search over the scenes could answer differently: an object made,
  // destroyed, renamed, retagged, moved in the hierarchy or (de)activated, a component
  // added, removed or switched on or off, a scene loaded or unloaded. Caches of such
  // searches (here and in the systems) keep the version they were made at.
  uint64_t hierarchy_version() const { return hierarchy_version_; }
  void hierarchy_changed() { ++hierarchy_version_; }

  // --- The frame ---
  // One frame of `real_delta_seconds` (cut to time().maximum_delta_time for game time).
  void tick(double real_delta_seconds);
  // Runs `frames` frames of 1/60 s each (headless runs and tests).
  void run_frames(int frames, double frame_seconds = 1.0 / 60.0);
  // Frames of 1/60 s until `seconds` of real time have passed.
  void run_seconds(double seconds, double frame_seconds = 1.0 / 60.0);
  void add_system(System& system);
  void remove_system(System& system);

  // Application pause / quit broadcast to every live component.
  void set_application_paused(bool paused);
  void application_quit();

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  enum List { kUpdateList, kLateList, kFixedList };

  Scene& scene_for_new_object(GameObject* parent);
  void register_component(Component& c);
  void unregister_component(Component& c);
  void queue_start(Component& c);
  void run_pending_starts();
  void run_list(List list, void (Component::*hook)());
  void end_component(Component& component);
  void destroy_now(GameObject& object);
  void destroy_now(Component& component);
  void process_destroys();
  void compact_lists();
  void unload_scene_objects(Scene& scene);
  std::unique_ptr<GameObject> detach(GameObject& object);
  // The find cache, emptied first when the hierarchy changed since it was filled.
  FindCache& current_find_cache() const;

  Time time_;
  double fixed_accumulator_ = 0;
  Scheduler scheduler_;
  SceneManager scenes_;
  TypeRegistry registry_;
  Settings settings_;
  Application app_;
  MainThreadQueue main_thread_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  Scene* active_ = nullptr;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> lists_[3];
  bool lists_dirty_ = false;
  std::vector<Handle<Component>> pending_start_;
  std::vector<Handle<GameObject>> pending_destroy_objects_;
  std::vector<Handle<Component>> pending_destroy_components_;
  std::vector<System*> systems_;
  uint64_t hierarchy_version_ = 0;
  mutable FindCache find_cache_;
  Services services_;  // last member: services go first, while the engine is still whole
};

}  // namespace offroad
