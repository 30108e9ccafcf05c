/*
 * Finds the paint materials and rim objects of a car model and changes their look. Paint and
 * decals both go through paint_materials(); paint() clears the decal, so put_decal() has to come
 * after it. For rims, a walk down from the holder finds the wheels, and show_rim_set() splits the
 * set number into a style to show and a finish to tint it with.
 */
#include "garage/garage_look.h"

#include <charconv>
#include <string_view>

#include "platform/render/mesh_renderer.h"

namespace offroad::garage {

namespace {
// Finishes of the rim sets past the modelled styles: multiplied into the rim's colour.
constexpr Color kRimFinishes[] = {{1, 1, 1, 1}, {0.22f, 0.23f, 0.25f, 1}, {1.0f, 0.78f, 0.32f, 1}};

// "Rim_12" gives 12, while "Rim_", "Rim_1b" and "Rim_-1" are refused. n is meaningful only when
// the result is true.
bool style_number(std::string_view name, int& n) {
  if (name.rfind("Rim_", 0) != 0) return false;
  std::string_view digits = name.substr(4);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return ec == std::errc{} && end == digits.data() + digits.size() && n >= 0;
}

// An object with at least one rim style child counts as a wheel, and the search goes no deeper
// there. The holder itself may be a wheel.
void collect_wheels(GameObject& o, std::vector<GameObject*>& out) {
  if (!rim_styles(o).empty()) {
    out.push_back(&o);
    return;
  }
  for (const auto& child : o.children()) collect_wheels(*child, out);
}

void tint(GameObject& rim, const Color& finish) {
  for (auto* renderer : rim.get_components<MeshRenderer>()) {
    for (size_t i = 0; i < renderer->material_count(); ++i) {
      // The finish scales red, green and blue only: a red of 0.5 in finish 1 becomes 0.5 * 0.22 =
      // 0.11. Alpha stays that of the base.
      const Color base = renderer->shared_materials()[i]->color();
      renderer->material(i)->set_color({base.r * finish.r, base.g * finish.g, base.b * finish.b, base.a});
    }
  }
  for (const auto& child : rim.children()) tint(*child, finish);
}
}  // namespace

MeshRenderer* body_mesh(GameObject& model) {
  GameObject* body = model.child(0);
  return body ? body->get_component_in_children<MeshRenderer>(true) : nullptr;
}

std::vector<Material*> paint_materials(MeshRenderer& mesh) {
  std::vector<Material*> out;
  for (size_t i = 0; i < mesh.material_count(); ++i)
    if (mesh.shared_materials()[i] && mesh.shared_materials()[i]->shader() == "car_paint")
      out.push_back(mesh.material(i));
  return out;
}

void paint(MeshRenderer& mesh, const Color& color) {
  for (Material* m : paint_materials(mesh)) {
    m->set_color(color);
    m->set_texture("_Decal", nullptr);
    m->set_main_texture(nullptr);
  }
}

void put_decal(MeshRenderer& mesh, const TexturePtr& decal, const TexturePtr& mirrored) {
  const auto materials = paint_materials(mesh);
  for (size_t i = 0; i < materials.size(); ++i) {
    materials[i]->set_texture("_Decal", i == 0 ? decal : mirrored);
    materials[i]->set_color("_DecalColor", {1, 1, 1, 1});
  }
}

std::vector<GameObject*> rim_styles(GameObject& wheel) {
  std::vector<GameObject*> styles;
  for (const auto& child : wheel.children()) {
    int n = 0;
    if (!style_number(child->name(), n)) continue;
    // The index is the number in the name, not the child order. "Rim_0" and "Rim_2" alone give
    // three entries with null in the middle, and that gap still counts as a style. Of two children
    // with the same number, the later one wins.
    if (styles.size() <= static_cast<size_t>(n)) styles.resize(static_cast<size_t>(n) + 1, nullptr);
    styles[static_cast<size_t>(n)] = child.get();
  }
  return styles;
}

void show_rim_set(GameObject& wheel, int n) {
  const auto styles = rim_styles(wheel);
  if (styles.empty() || n < 0) return;
  // With three styles, set 4 is style 1 in finish 1. Set 9 would be finish 3, which wraps to 0, so
  // it looks like set 0.
  const size_t style = static_cast<size_t>(n) % styles.size();
  const size_t finish = (static_cast<size_t>(n) / styles.size()) % std::size(kRimFinishes);
  for (size_t i = 0; i < styles.size(); ++i) {
    if (!styles[i]) continue;
    styles[i]->set_active(i == style);
    if (i == style) tint(*styles[i], kRimFinishes[finish]);
  }
}

void show_rim_set_on_all_wheels(GameObject& holder, int n) {
  std::vector<GameObject*> wheels;
  collect_wheels(holder, wheels);
  for (GameObject* wheel : wheels) show_rim_set(*wheel, n);
}

}  // namespace offroad::garage
