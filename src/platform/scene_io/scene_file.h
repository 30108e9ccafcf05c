#pragma once
// Scene and template files: JSON that describes objects, their transforms, components and
// component fields (see docs/scene-format.md). A bad file is refused as a whole with one
// message that names the file, the object and the field; nothing of it goes live.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace offroad {

class SceneFileLoader {
 public:
  // Scenes are read from <assets>/scenes/<name>.json, templates from <assets>/templates/.
  SceneFileLoader(Engine& engine, std::filesystem::path assets_dir);

  // Makes every scene file under assets/scenes loadable by name (the scene manager asks
  // this loader for names it has no code-made source for).
  void install();

  // Fills `scene` from a scene file's JSON; false with `error` set on any fault.
  bool build_scene(Scene& scene, const nlohmann::json& document, std::string_view file_label,
                   std::string& error);
  bool build_scene_file(Scene& scene, const std::filesystem::path& file, std::string& error);

  // Builds the objects of a template file (not live) under `parent` in `scene`; null with
  // `error` set when it fails.
  GameObject* build_template(Scene& scene, std::string_view template_name, GameObject* parent, std::string& error);

  const std::filesystem::path& assets_dir() const { return assets_dir_; }
  std::filesystem::path scene_path(std::string_view name) const;
  std::filesystem::path template_path(std::string_view name) const;

 private:
  struct Pending;  // a field waiting for every object of the file to exist
  const nlohmann::json* load_template_json(std::string_view name, std::string& error);
  GameObject& build_object(Scene& scene, const nlohmann::json& node, GameObject* parent, GameObject* file_root,
                           const std::string& file, std::vector<Pending>& pending, int depth, bool is_file_root);
  // Reads the fields that wait for every object of the file, now that they exist.
  static void read_pending(Scene& scene, const std::vector<Pending>& pending);

  Engine& engine_;
  std::filesystem::path assets_dir_;
  std::map<std::string, nlohmann::json, std::less<>> template_cache_;
};

// Reads a JSON file; a syntax error names the file, line and column.
nlohmann::json read_json_file(const std::filesystem::path& file);

}  // namespace offroad
