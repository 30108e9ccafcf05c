#pragma once
// A loaded scene: a name, its index in the build list and its root objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace offroad {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int build_index) : engine_(&engine), name_(std::move(name)), build_index_(build_index) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  int build_index() const { return build_index_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // A new object, not yet live: no hooks run until the engine awakens it. Scene loaders
  // and template copies build whole trees this way, then awaken them at once.
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  // An object by path from this scene's roots ("Canvas/PausePanel"), active or not.
  GameObject* find(std::string_view path) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneManager;
  Engine* engine_;
  std::string name_;
  int build_index_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace offroad
