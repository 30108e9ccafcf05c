/*
 * Queues scene loads and unloads and carries them out at the frame boundary. Requests check the
 * name at once and go into pending_; apply_pending later hands them to perform_load or
 * perform_unload, which change the engine's list of loaded scenes and its active scene.
 * load_scene_now skips the queue. The loaded scenes live in the engine, so this class keeps only
 * names, sources, requests and listeners.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace offroad {

// Returns -1 for a name not in the list; a scene with a source can still load and then carries
// that index.
int SceneManager::build_index(std::string_view name) const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i] == name) return static_cast<int>(i);
  return -1;
}

// Registering a name again replaces its source, so a name appears once in the list.
void SceneManager::register_scene(std::string name, SceneSource source) {
  for (auto& [n, s] : sources_)
    if (n == name) {
      s = std::move(source);
      return;
    }
  sources_.emplace_back(std::move(name), std::move(source));
}

std::optional<SceneSource> SceneManager::source_for(std::string_view name) const {
  for (const auto& [n, s] : sources_)
    if (n == name) return s;
  // Registered sources win over the fallback, which answers with an empty function when it doesn't
  // know the scene.
  if (fallback_)
    if (SceneSource s = fallback_(name)) return s;
  return std::nullopt;
}

bool SceneManager::load_scene(std::string_view name, LoadSceneMode mode) {
  // This checks only that a source can be found; building the scene can still fail when the
  // request is applied.
  if (!source_for(name)) {
    log_error(fmt::format("Scene '{}' couldn't be loaded because it has not been added to the build settings", name));
    return false;
  }
  pending_.push_back({std::string(name), mode, false, nullptr, 0});
  return true;
}

bool SceneManager::load_scene(int index, LoadSceneMode mode) {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    log_error(fmt::format("Scene with build index {} couldn't be loaded: the build list has {} scenes", index,
                          build_list_.size()));
    return false;
  }
  return load_scene(build_list_[index], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::load_scene_async(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!source_for(name)) {
    log_error(fmt::format("Scene '{}' couldn't be loaded because it has not been added to the build settings", name));
    // The caller gets a finished, failed operation and not null, so code that polls is_done ends
    // normally.
    op->failed = true;
    op->is_done = true;
    return op;
  }
  pending_.push_back({std::string(name), mode, false, op, 0});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::load_scene_async(int index, LoadSceneMode mode) {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    auto op = std::make_shared<AsyncOperation>();
    log_error(fmt::format("Scene with build index {} couldn't be loaded", index));
    op->failed = op->is_done = true;
    return op;
  }
  return load_scene_async(build_list_[index], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::unload_scene_async(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!find_loaded(name)) {
    log_error(fmt::format("Scene '{}' is not loaded and cannot be unloaded", name));
    op->failed = op->is_done = true;
    return op;
  }
  pending_.push_back({std::string(name), LoadSceneMode::Additive, true, op, 0});
  return op;
}

// The engine holds the active scene; it is null when no scene is loaded, and also while a Single
// load clears out the old ones.
Scene* SceneManager::active_scene() const { return engine_.active_; }

void SceneManager::set_active_scene(Scene& scene) { engine_.active_ = &scene; }

std::vector<Scene*> SceneManager::loaded_scenes() const {
  std::vector<Scene*> out;
  for (const auto& s : engine_.loaded_) out.push_back(s.get());
  return out;
}

Scene* SceneManager::find_loaded(std::string_view name) const {
  for (const auto& s : engine_.loaded_)
    if (s->name() == name) return s.get();
  return nullptr;
}

bool SceneManager::load_scene_now(std::string_view name, LoadSceneMode mode) {
  return perform_load(std::string(name), mode);
}

void SceneManager::apply_pending() {
  if (pending_.empty()) return;
  // Work on the queue as it stands: loads requested while loading wait for the next frame.
  std::vector<Pending> now;
  std::vector<Pending> later;
  for (auto& p : pending_) {
    if (p.operation && !p.unload) {
      // Asynchronous loads report progress over two frames before they apply.
      ++p.frames_waited;
      // The first pass shows 0.45 and waits; the second shows 0.9 and applies the load, unless
      // activation is held back, in which case it stays at 0.9.
      p.operation->progress = std::min(0.9f, 0.45f * static_cast<float>(p.frames_waited));
      if (p.frames_waited < 2 || !p.operation->allow_scene_activation) {
        later.push_back(std::move(p));
        continue;
      }
    }
    now.push_back(std::move(p));
  }
  // The queue is replaced before any load runs, because scene code may add requests to pending_
  // during the loop below. Waiting loads keep their place ahead of those.
  pending_ = std::move(later);
  for (auto& p : now) {
    bool ok = true;
    if (p.unload)
      perform_unload(p.name);
    else
      ok = perform_load(p.name, p.mode);
    if (p.operation) {
      // A failed load also ends with progress 1 and is_done, so failed must be read to tell the
      // two apart.
      p.operation->failed = !ok;
      p.operation->progress = 1;
      p.operation->is_done = true;
    }
  }
}

// Builds the new scene completely before touching the loaded ones, so a failed Single load leaves
// the current scene running.
bool SceneManager::perform_load(const std::string& name, LoadSceneMode mode) {
  std::optional<SceneSource> source = source_for(name);
  if (!source) {
    log_error(fmt::format("Scene '{}' couldn't be loaded because it has not been added to the build settings", name));
    return false;
  }
  auto scene = std::make_unique<Scene>(engine_, name, build_index(name));
  std::string error;
  bool built = false;
  try {
    // A source reports failure by returning false or by throwing; both end in the same log line.
    built = (*source)(*scene, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!built) {
    log_error(fmt::format("Scene '{}' was not loaded: {}", name, error));
    // Nothing in it has woken: free it without hooks.
    return false;
  }
  if (mode == LoadSceneMode::Single) {
    // The old scenes leave the engine's list before their objects are unloaded, so code run by the
    // unloading finds neither them nor a stale active scene. They are freed at the end of this
    // block.
    std::vector<std::unique_ptr<Scene>> old = std::move(engine_.loaded_);
    engine_.loaded_.clear();
    engine_.active_ = nullptr;
    engine_.hierarchy_changed();
    for (auto& s : old) engine_.unload_scene_objects(*s);
  }
  Scene& ref = *scene;
  // The scene is listed and, where due, made active before its objects wake, so waking code can
  // already find it. The reference stays valid because only the owning pointer moves.
  engine_.loaded_.push_back(std::move(scene));
  engine_.hierarchy_changed();
  if (mode == LoadSceneMode::Single || !engine_.active_) engine_.active_ = &ref;
  // Wake the roots as they stand (a waking object may create more roots; those are live).
  std::vector<GameObject*> roots;
  for (auto& r : ref.roots_) roots.push_back(r.get());
  for (GameObject* r : roots) engine_.awaken(*r);
  for (auto& listener : loaded_listeners_) listener(ref, mode);
  return true;
}

void SceneManager::perform_unload(const std::string& name) {
  auto& loaded = engine_.loaded_;
  for (auto it = loaded.begin(); it != loaded.end(); ++it) {
    if ((*it)->name() != name) continue;
    // Taking ownership first keeps the scene alive after the erase, until its objects have been
    // unloaded.
    std::unique_ptr<Scene> scene = std::move(*it);
    loaded.erase(it);
    engine_.hierarchy_changed();
    // The oldest remaining scene takes over as the active one.
    if (engine_.active_ == scene.get()) engine_.active_ = loaded.empty() ? nullptr : loaded.front().get();
    engine_.unload_scene_objects(*scene);
    // The erase made the iterator invalid, so the loop must end here; of several scenes with this
    // name, only the first is unloaded.
    return;
  }
}

}  // namespace offroad
