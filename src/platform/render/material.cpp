/*
 * Keeps a surface's settings as named lists and turns them to and from JSON. Material::find is the
 * way in by name: it checks a shared table of weak pointers, then load_named tries a JSON file and
 * after it the built-in set. A file goes through from_json, which may call find again for its
 * base. FieldTraits sits on top, choosing between find and from_json on reading and between a bare
 * name and to_json on writing. Blend mode and draw order follow from the shader unless a value was
 * set.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "platform/core/json_limits.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/type_registry.h"

namespace offroad {

namespace {

// Linear search by exact name. The pointer leads into the vector, so adding an entry to the same
// list can leave it dangling; use it at once.
template <class T>
T* find_in(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  for (auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}
template <class T>
const T* find_in(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

// FieldTraits readers ask for a FieldReader; this one turns an attempt to resolve an object into a
// FieldError.
class NoReferences final : public FieldReader {
 public:
  GameObject* resolve_object(std::string_view) const override { throw FieldError("a material holds no object references"); }
};

// Puts the key in front of the reader's message and throws again, so the error tells where the bad
// value is, for example "colors._DecalColor: ...".
Color read_color(const nlohmann::json& j, std::string_view key) {
  Color c;
  try {
    FieldTraits<Color>::read(c, j, NoReferences{});
  } catch (const FieldError& e) {
    throw FieldError(std::string(key) + ": " + e.what());
  }
  return c;
}
Vec2 read_vec2(const nlohmann::json& j, std::string_view key) {
  Vec2 v;
  try {
    FieldTraits<Vec2>::read(v, j, NoReferences{});
  } catch (const FieldError& e) {
    throw FieldError(std::string(key) + ": " + e.what());
  }
  return v;
}
TexturePtr read_texture(const nlohmann::json& j, std::string_view key) {
  TexturePtr t;
  try {
    FieldTraits<TexturePtr>::read(t, j, NoReferences{});
  } catch (const FieldError& e) {
    throw FieldError(std::string(key) + ": " + e.what());
  }
  return t;
}

MaterialPtr sky(Color top, Color horizon, Color bottom, Color sun, float sun_size, float stars) {
  auto m = Material::create("sky");
  m->set_color("_TopColor", top);
  m->set_color("_HorizonColor", horizon);
  m->set_color("_BottomColor", bottom);
  m->set_color("_SunColor", sun);
  m->set_float("_SunSize", sun_size);
  m->set_float("_Exposure", 1);
  m->set_float("_Stars", stars);
  m->set_texture("_CloudTex", Texture::find("clouds"));
  return m;
}

// Makes a new object on each call; sharing comes from the table in find, which also gives the
// result its name.
MaterialPtr built_in(std::string_view name) {
  if (name == "default" || name == "Default-Material") return Material::create("standard");
  if (name == "sky_day")
    return sky({0.23f, 0.47f, 0.85f, 1}, {0.72f, 0.84f, 0.95f, 1}, {0.45f, 0.47f, 0.45f, 1}, {1, 0.95f, 0.8f, 1}, 0.04f, 0);
  if (name == "sky_snow")
    return sky({0.55f, 0.63f, 0.75f, 1}, {0.86f, 0.89f, 0.93f, 1}, {0.8f, 0.82f, 0.85f, 1}, {1, 1, 1, 1}, 0.02f, 0);
  if (name == "sky_night")
    return sky({0.02f, 0.03f, 0.08f, 1}, {0.10f, 0.10f, 0.18f, 1}, {0.03f, 0.03f, 0.04f, 1}, {0.8f, 0.85f, 1, 1}, 0.015f, 1);
  if (name == "water") {
    auto m = Material::create("transparent");
    m->set_color({0.35f, 0.55f, 0.7f, 0.75f});
    m->set_main_texture(Texture::find("water"));
    m->set_float("_Glossiness", 0.9f);
    m->set_float("_Reflectivity", 0.45f);
    return m;
  }
  if (name == "glass") {
    auto m = Material::create("transparent");
    m->set_color({0.6f, 0.75f, 0.85f, 0.35f});
    m->set_float("_Glossiness", 0.95f);
    return m;
  }
  return nullptr;
}

// Weak pointers let a material die with its last holder. The expired entry stays in the map until
// the same name is loaded again.
struct NamedMaterials {
  std::mutex mutex;
  std::unordered_map<std::string, std::weak_ptr<Material>> by_name;
};
NamedMaterials& named_materials() {
  static NamedMaterials cache;
  return cache;
}

// A file wins over a built-in of the same name. A file that exists but cannot be read as a
// material is logged and gives null; it does not fall back to the built-in.
MaterialPtr load_named(std::string_view name) {
  std::string stem(name);
  // Drops the 10 characters of "materials/", so "materials/water" and "water" lead to the same
  // file or built-in.
  if (stem.rfind("materials/", 0) == 0) stem = stem.substr(10);
  if (stem.find("..") == std::string::npos) {
    std::filesystem::path file = default_shipped_data_dir() / "materials" / (stem + ".json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      try {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Material::from_json(parse_json_checked(text));
      } catch (const std::exception& e) {
        log_error(fmt::format("material {}: {}", file.string(), e.what()));
        return nullptr;
      }
    }
  }
  return built_in(stem);
}

}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)) { colors_.emplace_back("_Color", Color{1, 1, 1, 1}); }

MaterialPtr Material::find(std::string_view name) {
  if (name.empty()) return nullptr;
  NamedMaterials& cache = named_materials();
  std::string key(name);
  {
    // The lock covers just the lookup. Loading may come back into find for a base, and one thread
    // must not lock a std::mutex twice.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.by_name.find(key); it != cache.by_name.end())
      if (auto m = it->second.lock()) return m;
  }
  MaterialPtr m = load_named(name);
  if (!m) return nullptr;
  // The name asked for replaces one given in the file; FieldTraits write relies on it to find the
  // same object again.
  m->set_name(key);
  std::lock_guard lock(cache.mutex);
  // Another thread may have loaded the same name while the lock was free. The first one stored
  // wins and this copy is dropped, so holders share one object.
  if (auto existing = cache.by_name[key].lock()) return existing;
  cache.by_name[key] = m;
  return m;
}

MaterialPtr Material::from_json(const nlohmann::json& j) {
  if (!j.is_object()) throw FieldError("a material is a name or an object, found " + j.dump());
  MaterialPtr m;
  // The base is taken before the loop, whatever its place among the keys, so the other keys
  // override it. Working on a clone keeps the shared base unchanged.
  if (auto base = j.find("base"); base != j.end()) {
    if (!base->is_string()) throw FieldError("base: expected a material name");
    MaterialPtr b = Material::find(base->get<std::string>());
    if (!b) throw FieldError("base: no material named \"" + base->get<std::string>() + "\"");
    m = b->clone();
    // clone copies the name too; without this the new material would carry the base's name.
    m->set_name({});
  } else {
    m = Material::create();
  }
  // nlohmann::json goes through object keys in sorted order, so "color" comes before "colors":
  // when both give _Color, the value in "colors" stays.
  for (const auto& [key, value] : j.items()) {
    if (key == "base") continue;
    if (key == "name") {
      if (!value.is_string()) throw FieldError("name: expected a string");
      m->set_name(value.get<std::string>());
    } else if (key == "shader") {
      if (!value.is_string()) throw FieldError("shader: expected a string");
      m->set_shader(value.get<std::string>());
    } else if (key == "color") {
      m->set_color(read_color(value, key));
    } else if (key == "main_texture") {
      m->set_main_texture(read_texture(value, key));
    } else if (key == "main_texture_offset") {
      m->set_main_texture_offset(read_vec2(value, key));
    } else if (key == "main_texture_scale") {
      m->set_main_texture_scale(read_vec2(value, key));
    } else if (key == "render_queue") {
      if (!value.is_number_integer()) throw FieldError("render_queue: expected an integer");
      m->set_render_queue(value.get<int>());
    } else if (key == "blend") {
      std::string b = value.is_string() ? value.get<std::string>() : "";
      if (b == "opaque") m->set_blend_mode(BlendMode::Opaque);
      else if (b == "alpha") m->set_blend_mode(BlendMode::Alpha);
      else if (b == "additive") m->set_blend_mode(BlendMode::Additive);
      else throw FieldError("blend: expected \"opaque\", \"alpha\" or \"additive\"");
    } else if (key == "colors" || key == "floats" || key == "textures" || key == "texture_scales" || key == "texture_offsets") {
      if (!value.is_object()) throw FieldError(key + ": expected an object of named properties");
      for (const auto& [prop, v] : value.items()) {
        std::string where = key + "." + prop;
        if (key == "colors") m->set_color(prop, read_color(v, where));
        else if (key == "floats") {
          if (!v.is_number()) throw FieldError(where + ": expected a number");
          m->set_float(prop, v.get<float>());
        } else if (key == "textures") m->set_texture(prop, read_texture(v, where));
        else if (key == "texture_scales") m->set_texture_scale(prop, read_vec2(v, where));
        else m->set_texture_offset(prop, read_vec2(v, where));
      }
    } else {
      throw FieldError("unknown material key \"" + key + "\"");
    }
  }
  return m;
}

nlohmann::json Material::to_json() const {
  nlohmann::json j = nlohmann::json::object();
  if (!name_.empty()) j["name"] = name_;
  j["shader"] = shader_;
  nlohmann::json colors = nlohmann::json::object(), floats = nlohmann::json::object();
  nlohmann::json textures = nlohmann::json::object(), scales = nlohmann::json::object(), offsets = nlohmann::json::object();
  for (const auto& [k, c] : colors_) colors[k] = FieldTraits<Color>::write(c);
  for (const auto& [k, f] : floats_) floats[k] = f;
  // Scale and offset are left out at 1,1 and 0,0, the values a new slot starts with when read
  // back.
  for (const auto& [k, s] : textures_) {
    textures[k] = FieldTraits<TexturePtr>::write(s.texture);
    if (s.scale != Vec2(1, 1)) scales[k] = {s.scale.x, s.scale.y};
    if (s.offset != Vec2(0, 0)) offsets[k] = {s.offset.x, s.offset.y};
  }
  if (!colors.empty()) j["colors"] = colors;
  if (!floats.empty()) j["floats"] = floats;
  if (!textures.empty()) j["textures"] = textures;
  if (!scales.empty()) j["texture_scales"] = scales;
  if (!offsets.empty()) j["texture_offsets"] = offsets;
  if (render_queue_ >= 0) j["render_queue"] = render_queue_;
  return j;
}

bool Material::has_property(std::string_view name) const {
  return find_in(colors_, name) || find_in(floats_, name) || find_in(textures_, name);
}

void Material::set_color(std::string_view name, const Color& c) {
  if (Color* existing = find_in(colors_, name)) *existing = c;
  else colors_.emplace_back(std::string(name), c);
}
Color Material::get_color(std::string_view name) const {
  const Color* c = find_in(colors_, name);
  return c ? *c : Color{0, 0, 0, 0};
}
void Material::set_float(std::string_view name, float value) {
  if (float* existing = find_in(floats_, name)) *existing = value;
  else floats_.emplace_back(std::string(name), value);
}
float Material::get_float(std::string_view name, float fallback) const {
  const float* f = find_in(floats_, name);
  return f ? *f : fallback;
}

// Finds or creates the slot, so texture, offset and scale can be set in any order. The reference
// lasts until another slot is added, so the setters use it within one statement.
TextureSlot& Material::slot(std::string_view name) {
  if (TextureSlot* s = find_in(textures_, name)) return *s;
  textures_.emplace_back(std::string(name), TextureSlot{});
  return textures_.back().second;
}
void Material::set_texture(std::string_view name, TexturePtr texture) { slot(name).texture = std::move(texture); }
TexturePtr Material::get_texture(std::string_view name) const {
  const TextureSlot* s = find_in(textures_, name);
  return s ? s->texture : nullptr;
}
const TextureSlot* Material::texture_slot(std::string_view name) const { return find_in(textures_, name); }
void Material::set_texture_offset(std::string_view name, const Vec2& offset) { slot(name).offset = offset; }
Vec2 Material::get_texture_offset(std::string_view name) const {
  const TextureSlot* s = find_in(textures_, name);
  return s ? s->offset : Vec2(0, 0);
}
void Material::set_texture_scale(std::string_view name, const Vec2& scale) { slot(name).scale = scale; }
Vec2 Material::get_texture_scale(std::string_view name) const {
  const TextureSlot* s = find_in(textures_, name);
  return s ? s->scale : Vec2(1, 1);
}

// A set mode wins over the shader; -1 means none was set. A particle that never set _Additive
// reads 0, which is not above 0.5, and blends by alpha.
BlendMode Material::blend_mode() const {
  if (blend_override_ >= 0) return static_cast<BlendMode>(blend_override_);
  if (shader_ == "transparent") return BlendMode::Alpha;
  if (shader_ == "particle") return get_float("_Additive") > 0.5f ? BlendMode::Additive : BlendMode::Alpha;
  return BlendMode::Opaque;
}

// Goes through blend_mode, so overriding the blend moves the default queue too: a "standard"
// material set to Alpha gives 3000, not 2000.
int Material::render_queue() const {
  if (render_queue_ >= 0) return render_queue_;
  return blend_mode() == BlendMode::Opaque ? 2000 : 3000;
}

// A failed read throws before v is assigned, so v keeps the material it had.
void FieldTraits<MaterialPtr>::read(MaterialPtr& v, const nlohmann::json& j, const FieldReader&) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (j.is_string()) {
    MaterialPtr m = Material::find(j.get<std::string>());
    if (!m) throw FieldError("no material named \"" + j.get<std::string>() + "\" (not in assets/materials, not built in)");
    v = std::move(m);
    return;
  }
  v = Material::from_json(j);
}

// A bare name is written only if find returns this very object. A clone of "water" keeps that name
// but is a different object, so it goes through to_json. The find call may load the material when
// the table has no live entry for it.
nlohmann::json FieldTraits<MaterialPtr>::write(const MaterialPtr& v) {
  if (!v) return nullptr;
  if (!v->name().empty() && Material::find(v->name()) == v) return v->name();
  return v->to_json();
}

}  // namespace offroad
