#pragma once
// The environment of a generated drive scene, loaded on its own: its RenderSettings and
// Environment objects (sky, lights, terrain and everything that grows on it, water,
// mountains) plus a camera looking down a level's start, with the saved environment set.
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "drive/register_environment_components.h"
#include "platform/core/core.h"
#include "platform/audio/register_audio_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/register_render_components.h"
#include "platform/scene_io/scene_file.h"

namespace offroad::test::environment {

inline std::filesystem::path assets_dir() { return OFFROAD_ASSETS_DIR; }

inline nlohmann::json read_scene(const std::string& name) {
  std::ifstream in(assets_dir() / "scenes" / (name + ".json"));
  return nlohmann::json::parse(in);
}

inline const nlohmann::json* find_node(const nlohmann::json& objects, const std::string& path) {
  const nlohmann::json* nodes = &objects;
  const nlohmann::json* node = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    node = nullptr;
    for (const auto& o : *nodes)
      if (o.value("name", "") == part) node = &o;
    if (!node) return nullptr;
    static const nlohmann::json empty = nlohmann::json::array();
    nodes = node->contains("children") ? &(*node)["children"] : &empty;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return node;
}

struct EnvironmentScene {
  Engine engine;
  PrefsStore* prefs = nullptr;
  std::unique_ptr<SceneFileLoader> loader;
  std::string error;

  EnvironmentScene() {
    register_physics_components(engine.registry());
    register_render_components(engine.registry());
    register_audio_components(engine.registry());
    register_environment_components(engine.registry());
    prefs = &engine.services().add(std::make_unique<PrefsStore>());
    loader = std::make_unique<SceneFileLoader>(engine, assets_dir());
  }

  // Loads `roots` of the scene file (plus a camera behind the start of `layout`) as the
  // active scene. False with `error` set when the file does not build.
  // `edit` may change the document first (to point references at what the test keeps).
  bool load(const std::string& scene_name, const std::vector<std::string>& roots, int layout = 0,
            const std::function<void(nlohmann::json&)>& edit = {}) {
    nlohmann::json source = read_scene(scene_name);
    nlohmann::json doc = {{"objects", nlohmann::json::array()}};
    // The camera goes first: the renderer's walk over the objects currently ends at the
    // first inactive object it meets, and the scene's authored-off lights come early.
    if (const nlohmann::json* spawn = find_node(source["objects"], "DriveSceneSetup/SpawnPoints/SpawnPoint" + std::to_string(layout)))
      doc["objects"].push_back(camera_behind(*spawn));
    for (const auto& root : roots)
      if (const nlohmann::json* node = find_node(source["objects"], root)) doc["objects"].push_back(*node);
    if (edit) edit(doc);
    engine.scenes().register_scene(scene_name, [this, doc, scene_name](Scene& scene, std::string& why) {
      return loader->build_scene(scene, doc, scene_name, why);
    });
    const bool ok = engine.scenes().load_scene_now(scene_name);
    if (!ok) error = "the scene did not load (see the log)";
    return ok;
  }

  // The chase camera's view of a vehicle on the spawn point.
  static nlohmann::json camera_behind(const nlohmann::json& spawn) {
    const auto p = spawn["position"];
    const float heading = spawn.contains("rotation") ? spawn["rotation"][1].get<float>() : 0.f;
    const float h = heading * 3.14159265f / 180.f;
    const float fx = std::sin(h), fz = std::cos(h);
    const float x = p[0].get<float>() - fx * 9, y = p[1].get<float>() + 4.0f, z = p[2].get<float>() - fz * 9;
    return {{"name", "MainCamera"},
            {"tag", "MainCamera"},
            {"position", {x, y, z}},
            {"rotation", {12, heading, 0}},
            {"components", {{{"type", "Camera"}, {"field_of_view", 60}, {"far_clip_plane", 900}}}}};
  }

  // An empty active scene (to build templates into).
  Scene& empty_scene() {
    engine.scenes().register_scene("Empty", [](Scene&, std::string&) { return true; });
    engine.scenes().load_scene_now("Empty");
    return *engine.scenes().active_scene();
  }

  GameObject* at(const std::string& path) const { return engine.find_by_path(path); }
};

}  // namespace offroad::test::environment
