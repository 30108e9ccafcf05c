#pragma once
// A material: which shader draws a surface and the values it draws with. Values are named
// shader properties, as the game sets them: colours ("_Color", "_PearlescentColor",
// "_DecalColor"), textures with offset and tiling ("_MainTex", "_Decal"), floats
// ("_DecalUVScale", "_Glossiness").
//
// Shaders and the properties they read:
//   "standard"     lit: _Color, _MainTex, _Glossiness (0..1), _Metallic (0..1), _EmissionColor,
//                  _Reflectivity (0..1: how much of the scene's reflection it mirrors);
//                  a mesh's vertex colours multiply _Color
//   "unlit"        _Color, _MainTex
//   "transparent"  lit and blended by alpha: _Color, _MainTex, _Glossiness, _Reflectivity
//   "car_paint"    lit body paint: _Color, _PearlescentColor (colour seen at grazing
//                  angles), _Decal (texture over the paint, its alpha blends it),
//                  _DecalColor (tints the decal), _DecalUVScale (decal tiling),
//                  _MainTex (multiplies the paint), _Glossiness (also how much of the
//                  scene's reflection the clear coat mirrors)
//   "terrain"      a terrain's texture layers (TerrainRenderer); _Color tints them
//   "sky"          _TopColor, _HorizonColor, _BottomColor, _SunColor, _SunSize,
//                  _Exposure, _MainTex (an optional panorama), _CloudTex, _Stars (0..1)
//   "particle"     _Color, _MainTex; _Additive 1 for glowing effects
//
// Materials are shared: a mesh renderer's shared material is the one a scene or another
// component also holds. MeshRenderer::material() makes the renderer its own copy on first
// use, so a change made through it stays on that renderer.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace offroad {

struct TextureSlot {
  TexturePtr texture;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
};

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
 public:
  explicit Material(std::string shader = "standard");
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  static std::shared_ptr<Material> create(std::string shader = "standard") {
    return std::make_shared<Material>(std::move(shader));
  }
  // A material by name: assets/materials/<name>.json, or a built-in one ("default",
  // "sky_day", "sky_snow", "sky_night", "water", "glass"). Shared while held; null when
  // there is no such material (the reason is logged).
  static std::shared_ptr<Material> find(std::string_view name);
  // From a material description; throws FieldError naming the faulty key.
  //   {"shader": "car_paint", "color": [1,0,0], "main_texture": "checker",
  //    "main_texture_scale": [4,4], "colors": {"_DecalColor": "#ffffff"},
  //    "floats": {"_DecalUVScale": 2}, "textures": {"_Decal": "decal_flames"},
  //    "texture_scales": {"_Decal": [1,1]}, "texture_offsets": {...}, "base": "default"}
  static std::shared_ptr<Material> from_json(const nlohmann::json& description);
  nlohmann::json to_json() const;
  // The renderer's own copy (MeshRenderer::material uses it).
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void set_shader(std::string shader) { shader_ = std::move(shader); }

  // The main colour and texture ("_Color", "_MainTex").
  Color color() const { return get_color("_Color"); }
  void set_color(const Color& c) { set_color("_Color", c); }
  TexturePtr main_texture() const { return get_texture("_MainTex"); }
  void set_main_texture(TexturePtr texture) { set_texture("_MainTex", std::move(texture)); }
  Vec2 main_texture_offset() const { return get_texture_offset("_MainTex"); }
  void set_main_texture_offset(const Vec2& v) { set_texture_offset("_MainTex", v); }
  Vec2 main_texture_scale() const { return get_texture_scale("_MainTex"); }
  void set_main_texture_scale(const Vec2& v) { set_texture_scale("_MainTex", v); }

  // Named properties. Reading one that was never set gives (0,0,0,0), 0 or null, except
  // "_Color" which starts white.
  bool has_property(std::string_view name) const;
  void set_color(std::string_view name, const Color& c);
  Color get_color(std::string_view name) const;
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name, float fallback = 0) const;
  void set_int(std::string_view name, int value) { set_float(name, static_cast<float>(value)); }
  int get_int(std::string_view name) const { return static_cast<int>(get_float(name)); }
  void set_texture(std::string_view name, TexturePtr texture);
  TexturePtr get_texture(std::string_view name) const;
  const TextureSlot* texture_slot(std::string_view name) const;
  void set_texture_offset(std::string_view name, const Vec2& offset);
  Vec2 get_texture_offset(std::string_view name) const;
  void set_texture_scale(std::string_view name, const Vec2& scale);
  Vec2 get_texture_scale(std::string_view name) const;

  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, TextureSlot>>& textures() const { return textures_; }

  // How the material blends: from the shader ("transparent", "particle") unless set.
  BlendMode blend_mode() const;
  void set_blend_mode(BlendMode mode) { blend_override_ = static_cast<int>(mode); }
  // Draw order: opaque 2000, transparent 3000; set to force another.
  int render_queue() const;
  void set_render_queue(int queue) { render_queue_ = queue; }

 private:
  TextureSlot& slot(std::string_view name);

  std::string name_;
  std::string shader_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, TextureSlot>> textures_;
  int render_queue_ = -1;
  int blend_override_ = -1;
};

using MaterialPtr = std::shared_ptr<Material>;

// Scene files give a material by name ("sky_day", a file under assets/materials) or as an
// inline description (see Material::from_json), or null.
template <>
struct FieldTraits<MaterialPtr> {
  static void read(MaterialPtr& v, const nlohmann::json& j, const FieldReader&);
  static nlohmann::json write(const MaterialPtr& v);
  static void remap(MaterialPtr&, const ReferenceMap&) {}
};

}  // namespace offroad
