/*
 * Builds game objects from JSON in two passes. The first walks the tree, creates each object with
 * its transform and components, and queues the component fields; the second reads that queue once
 * all objects exist, so a field may point at an object written further down the file. A template
 * node recurses into the template's own JSON, cached by name, and then applies the node's keys on
 * top. Faults are thrown from any depth and turned into one error string by build_scene and
 * build_template.
 */
#include "platform/scene_io/scene_file.h"

#include <fstream>
#include <sstream>

#include "platform/core/field_traits.h"
#include "platform/core/json_limits.h"

namespace offroad {
namespace {

constexpr int kMaxDepth = 64;  // deeper nesting is a broken file, not a scene

// Any fault while reading one file; the message already says where.
struct SceneFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string where(const std::string& file, const GameObject* object) {
  return object ? fmt::format("{}: object '{}'", file, object->path()) : file;
}

// Turns the path written in a reference field into an object. With a template root R, "." is R and
// "./Wheel/Hub" looks up "Wheel/Hub" from R; other paths are looked up from the scene. A null
// root, as for a scene's own objects, makes "./" start at the scene and leaves "." without an
// object, which throws.
class PathResolver final : public FieldReader {
 public:
  PathResolver(Scene& scene, GameObject* file_root) : scene_(scene), file_root_(file_root) {}
  GameObject* resolve_object(std::string_view path) const override {
    GameObject* found = nullptr;
    if (path == ".") {
      found = file_root_;
    } else if (path.rfind("./", 0) == 0) {
      found = file_root_ ? file_root_->find(path.substr(2)) : scene_.find(path.substr(2));
    } else {
      found = scene_.find(path);
    }
    if (!found) throw FieldError(fmt::format("no object at path '{}'", path));
    return found;
  }

 private:
  Scene& scene_;
  GameObject* file_root_;
};

template <class T>
T read_value(const nlohmann::json& j, const char* key, const std::string& context) {
  T value{};
  try {
    // These keys are read at once, while later objects do not exist yet, so a reference among them
    // is refused rather than looked up too early.
    struct NoRefs final : FieldReader {
      GameObject* resolve_object(std::string_view) const override { throw FieldError("no references here"); }
    } no_refs;
    FieldTraits<T>::read(value, j, no_refs);
  } catch (const FieldError& e) {
    throw SceneFileError(fmt::format("{}, '{}': {}", context, key, e.what()));
  }
  return value;
}

}  // namespace

// The pointers are borrowed, so the JSON and the components must outlive the queue. Values from a
// scene sit in the caller's document and values from a template in the loader's cache, a std::map
// whose elements stay put when further templates are added.
struct SceneFileLoader::Pending {
  Component* component;
  const FieldInfo* field;
  const nlohmann::json* value;
  GameObject* file_root;
  std::string context;  // file, object and component, for messages
};

nlohmann::json read_json_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot be opened", file.string()));
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  try {
    return parse_json_checked(content);
  } catch (const JsonTooDeep& e) {
    throw std::runtime_error(fmt::format("{}: {}", file.string(), e.what()));
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    size_t line = 1, column = 1;
    // The parser can count one byte past the text when the input ends too soon, hence the second
    // bound. Columns count bytes, so a two-byte UTF-8 letter adds two.
    for (size_t i = 0; i < e.byte && i < content.size(); ++i) {
      if (content[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw std::runtime_error(fmt::format("{}: syntax error at line {}, column {}: {}", file.string(), line, column,
                                         e.what()));
  }
}

SceneFileLoader::SceneFileLoader(Engine& engine, std::filesystem::path assets_dir)
    : engine_(engine), assets_dir_(std::move(assets_dir)) {}

std::filesystem::path SceneFileLoader::scene_path(std::string_view name) const {
  return assets_dir_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path SceneFileLoader::template_path(std::string_view name) const {
  return assets_dir_ / "templates" / (std::string(name) + ".json");
}

void SceneFileLoader::install() {
  // The source captures this loader, so the loader must outlive its use by the scene manager. The
  // lookup checks only that the file exists; it is read each time the source runs, whereas
  // templates stay as first read.
  engine_.scenes().set_fallback_source([this](std::string_view name) -> SceneSource {
    std::filesystem::path file = scene_path(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    return [this, file](Scene& scene, std::string& error) { return build_scene_file(scene, file, error); };
  });
}

bool SceneFileLoader::build_scene_file(Scene& scene, const std::filesystem::path& file, std::string& error) {
  nlohmann::json document;
  try {
    document = read_json_file(file);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return build_scene(scene, document, file.string(), error);
}

const nlohmann::json* SceneFileLoader::load_template_json(std::string_view name, std::string& error) {
  if (auto it = template_cache_.find(name); it != template_cache_.end()) return &it->second;
  // The name becomes part of a path: "props/rock" opens templates/props/rock.json, while a leading
  // slash would make the path join drop the assets folder altogether. The empty test comes first
  // because front() needs a character.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    error = fmt::format("'{}' is not a template name", name);
    return nullptr;
  }
  try {
    nlohmann::json j = read_json_file(template_path(name));
    if (!j.is_object()) {
      error = fmt::format("{}: a template file holds one object", template_path(name).string());
      return nullptr;
    }
    // Only a template that parsed to an object is kept, so one that failed is read again at the
    // next request.
    return &template_cache_.emplace(std::string(name), std::move(j)).first->second;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

// Creates the object of one node, then its components, then its children, so a parent exists
// before anything under it. `file_root` is the base for "./" references and passes down unchanged
// until an object made as the root of a template file becomes the base for its own subtree. Fields
// only go into `pending`; the caller must run read_pending after the outermost call returns.
GameObject& SceneFileLoader::build_object(Scene& scene, const nlohmann::json& node, GameObject* parent,
                                          GameObject* file_root, const std::string& file,
                                          std::vector<Pending>& pending, int depth, bool is_file_root) {
  // Entering a template costs a level too, so a template that contains itself ends here with an
  // error instead of recursing forever. Top-level objects have depth 0, which makes 64 the last
  // depth accepted.
  if (depth > kMaxDepth) throw SceneFileError(fmt::format("{}: objects nested deeper than {}", file, kMaxDepth));
  if (!node.is_object()) throw SceneFileError(fmt::format("{}: an object must be a JSON object, found {}", file, json_summary(node)));

  GameObject* object = nullptr;
  GameObject* root_for_refs = file_root;
  std::string object_file = file;
  if (auto t = node.find("template"); t != node.end()) {
    if (!t->is_string()) throw SceneFileError(fmt::format("{}: 'template' must be a template name", file));
    std::string error;
    const nlohmann::json* tj = load_template_json(t->get<std::string>(), error);
    if (!tj) throw SceneFileError(fmt::format("{}: template '{}': {}", file, t->get<std::string>(), error));
    std::string tfile = template_path(t->get<std::string>()).string();
    // The template's own references are relative to its root: resolve them with the
    // instance root as their base.
    object = &build_object(scene, *tj, parent, nullptr, tfile, pending, depth + 1, true);
  } else {
    auto n = node.find("name");
    if (n == node.end() || !n->is_string())
      throw SceneFileError(fmt::format("{}: an object under '{}' has no name", file, parent ? parent->path() : "the scene root"));
    object = &scene.create_object(n->get<std::string>(), parent);
    // "./path" references in a template file start at the template's root.
    if (is_file_root) file_root = root_for_refs = object;
  }

  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& value = it.value();
    std::string context = where(object_file, object);
    if (key == "template" || key == "children" || key == "components" || key == "comment" || key == "_comment") continue;
    if (key == "name") object->set_name(read_value<std::string>(value, "name", context));
    else if (key == "tag") object->set_tag(read_value<std::string>(value, "tag", context));
    else if (key == "layer") object->set_layer(read_value<int>(value, "layer", context));
    else if (key == "active") object->set_active(read_value<bool>(value, "active", context));
    else if (key == "position") object->transform().set_local_position(read_value<Vec3>(value, "position", context));
    else if (key == "rotation") object->transform().set_local_rotation(read_value<Quat>(value, "rotation", context));
    else if (key == "scale") object->transform().set_local_scale(read_value<Vec3>(value, "scale", context));
    else throw SceneFileError(fmt::format("{}: unknown key '{}'", context, key));
  }

  if (auto comps = node.find("components"); comps != node.end()) {
    if (!comps->is_array()) throw SceneFileError(fmt::format("{}: 'components' must be an array", where(object_file, object)));
    for (const auto& cj : *comps) {
      std::string context = where(object_file, object);
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw SceneFileError(fmt::format("{}: a component needs a \"type\"", context));
      std::string type_name = cj["type"].get<std::string>();
      const TypeInfo* type = engine_.registry().find(type_name);
      if (!type) throw SceneFileError(fmt::format("{}: unknown component type '{}'", context, type_name));
      context += fmt::format(", component '{}'", type_name);
      // On a template instance, a component of a type the template already has is an
      // override of its fields; otherwise it is added.
      Component* component = nullptr;
      // The first component of the type is taken, including one added earlier from this same node:
      // on an instance, listing a type twice changes one component twice, while a plain node gets
      // two.
      if (node.contains("template"))
        for (const auto& existing : object->components())
          if (existing->type() == type) {
            component = existing.get();
            break;
          }
      if (!component) {
        // A type without a factory can still be overridden on an instance; only adding it needs
        // one.
        if (!type->create) throw SceneFileError(fmt::format("{}: the type cannot be created from a file", context));
        component = object->add_component(type->create(), type->hooks);
      }
      for (auto f = cj.begin(); f != cj.end(); ++f) {
        if (f.key() == "type") continue;
        if (f.key() == "enabled") {
          component->set_enabled(read_value<bool>(f.value(), "enabled", context));
          continue;
        }
        const FieldInfo* field = type->find_field(f.key());
        if (!field) throw SceneFileError(fmt::format("{}: unknown field '{}'", context, f.key()));
        // The template's fields were queued when it was built above, so the instance's come later
        // and win: with 5 in the template and 8 here, the field ends as 8. The base is the outer
        // file's root, because the override is written in that file.
        pending.push_back({component, field, &f.value(), root_for_refs, context});
      }
    }
  }

  if (auto kids = node.find("children"); kids != node.end()) {
    if (!kids->is_array()) throw SceneFileError(fmt::format("{}: 'children' must be an array", where(object_file, object)));
    for (const auto& child : *kids) build_object(scene, child, object, file_root, file, pending, depth + 1, false);
  }
  return *object;
}


void SceneFileLoader::read_pending(Scene& scene, const std::vector<Pending>& pending) {
  for (const Pending& p : pending) {
    // Roots differ within one queue, since fields from several files can wait in it, so the
    // resolver is made per field.
    PathResolver resolver(scene, p.file_root);
    try {
      p.field->read(*p.component, *p.value, resolver);
    } catch (const FieldError& e) {
      throw SceneFileError(fmt::format("{}, field '{}': {}", p.context, p.field->name, e.what()));
    } catch (const nlohmann::json::exception& e) {
      throw SceneFileError(fmt::format("{}, field '{}': {}", p.context, p.field->name, e.what()));
    }
  }
}

bool SceneFileLoader::build_scene(Scene& scene, const nlohmann::json& document, std::string_view file_label,
                                  std::string& error) {
  std::string file(file_label);
  std::vector<Pending> pending;
  try {
    if (!document.is_object()) throw SceneFileError(fmt::format("{}: a scene file holds a JSON object", file));
    // A misspelt key stops the load instead of being passed over; "name" and the comment keys are
    // accepted but not used.
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "objects" && it.key() != "name" && it.key() != "comment" && it.key() != "_comment")
        throw SceneFileError(fmt::format("{}: unknown key '{}'", file, it.key()));
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array())
      throw SceneFileError(fmt::format("{}: a scene file needs an \"objects\" array", file));
    for (const auto& node : *objects) build_object(scene, node, nullptr, nullptr, file, pending, 0, false);
    read_pending(scene, pending);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

GameObject* SceneFileLoader::build_template(Scene& scene, std::string_view template_name, GameObject* parent,
                                            std::string& error) {
  // Wrapping the name in a one-key node sends it down the same path as an instance in a scene,
  // with the same checks.
  nlohmann::json node = {{"template", std::string(template_name)}};
  std::vector<Pending> pending;
  GameObject* root = nullptr;
  try {
    root = &build_object(scene, node, parent, nullptr, "(template)", pending, 0, false);
    read_pending(scene, pending);
  } catch (const std::exception& e) {
    error = e.what();
    if (root) engine_.destroy_immediate(root);
    return nullptr;
  }
  return root;
}

}  // namespace offroad
