#pragma once
// Loading and unloading scenes by name or build index: at once (applied at the end of the
// frame), asynchronously (applied at a later frame boundary, with progress) or additively.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace offroad {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The progress of an asynchronous load or unload.
struct AsyncOperation {
  float progress = 0;
  bool is_done = false;
  bool failed = false;
  // With false the load stops at 0.9 until set back to true.
  bool allow_scene_activation = true;
};

// Fills a new scene with its objects (not yet live). Returns false with `error` set when
// the scene cannot be built; the scene then does not load.
using SceneSource = std::function<bool(Scene& scene, std::string& error)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // The build list: scene names in index order.
  void set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }
  const std::vector<std::string>& build_list() const { return build_list_; }
  int build_index(std::string_view name) const;
  bool in_build_list(std::string_view name) const { return build_index(name) >= 0; }

  // Scenes made by code (tests, demo) or found by the scene-file loader.
  void register_scene(std::string name, SceneSource source);
  // Asked for a scene that has no registered source (the scene-file loader).
  void set_fallback_source(std::function<SceneSource(std::string_view name)> source) { fallback_ = std::move(source); }

  // Applied at the end of this frame. An unknown scene is refused with a log line.
  bool load_scene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  bool load_scene(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> load_scene_async(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> load_scene_async(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> unload_scene_async(std::string_view name);

  Scene* active_scene() const;
  void set_active_scene(Scene& scene);
  std::vector<Scene*> loaded_scenes() const;
  Scene* find_loaded(std::string_view name) const;
  int scene_count() const { return static_cast<int>(loaded_scenes().size()); }

  // Called after a scene has loaded and its objects woke.
  void on_scene_loaded(std::function<void(Scene&, LoadSceneMode)> listener) { loaded_listeners_.push_back(std::move(listener)); }

  // Loads now, outside any frame (start-up and tests). Returns false when it failed.
  bool load_scene_now(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // The engine calls this at every frame boundary.
  void apply_pending();
  bool has_pending() const { return !pending_.empty(); }

 private:
  struct Pending {
    std::string name;
    LoadSceneMode mode;
    bool unload = false;
    std::shared_ptr<AsyncOperation> operation;  // null for an immediate load
    int frames_waited = 0;
  };
  std::optional<SceneSource> source_for(std::string_view name) const;
  bool perform_load(const std::string& name, LoadSceneMode mode);
  void perform_unload(const std::string& name);

  Engine& engine_;
  std::vector<std::string> build_list_;
  std::vector<std::pair<std::string, SceneSource>> sources_;
  std::function<SceneSource(std::string_view)> fallback_;
  std::vector<Pending> pending_;
  std::vector<std::function<void(Scene&, LoadSceneMode)>> loaded_listeners_;
};

}  // namespace offroad
