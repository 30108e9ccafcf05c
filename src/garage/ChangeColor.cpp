/*
 * Recolours one of several numbered finish materials from the colour pickers, the size slider and
 * the stored preferences. start() loads the saved colours and decal into finish 0.
 * SetBodyMaterial() switches to another finish, hands it to the meshes and applies the current
 * settings to it. While isDragging is set, update() copies the picker in use into the material.
 * Colours are stored only by SaveColor() and SaveDecalColor(), whereas SetDecal() stores its
 * choice at once.
 */
#include "garage/ChangeColor.h"

#include <charconv>

#include "garage/CUIColorPicker.h"
#include "garage/garage_look.h"
#include "platform/prefs/stored_float_array.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

// The whole name must be digits, with an optional minus: "12" gives 12, while "12a", "+3", an
// empty name and a number too big for int give 0. A result of 0 is also a real finish or decal
// number, and "-3" gives -3, so users of the result check its range.
int number_of(const GameObject* obj) {
  if (!obj) return 0;
  const std::string& name = obj->name();
  int n = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  return ec == std::errc{} && end == name.data() + name.size() ? n : 0;
}

Material* ChangeColor::current_material() const {
  if (currentMaterialID < 0 || static_cast<size_t>(currentMaterialID) >= bodyMaterials.size()) return nullptr;
  return bodyMaterials[static_cast<size_t>(currentMaterialID)].get();
}

TexturePtr ChangeColor::decal(int n) const {
  return n >= 0 && static_cast<size_t>(n) < decalTextures.size() ? decalTextures[static_cast<size_t>(n)] : nullptr;
}

Color ChangeColor::body_colour() const {
  const CUIColorPicker* p = CarColorPickerToUse.get();
  return p ? p->value : Color{0, 0, 0, 0};
}

Color ChangeColor::decal_colour() const {
  const CUIColorPicker* p = DecalColorPickerToUse.get();
  return p ? p->value : Color{0, 0, 0, 0};
}

// With the pearl option the second colour is the complement: (0.2, 0.5, 1) gives (0.8, 0.5, 0)
// with alpha 1. Without it the second colour equals the first, alpha included.
void ChangeColor::set_pearl(Material& m, const Color& c) const {
  m.set_color("_PearlescentColor", isPearl ? Color{1 - c.r, 1 - c.g, 1 - c.b, 1} : c);
}

// The car's body mesh is a fallback, used only when no listed handle yields a renderer.
std::vector<MeshRenderer*> ChangeColor::meshes() const {
  std::vector<MeshRenderer*> out;
  for (const auto& m : paintableMeshes)
    if (MeshRenderer* r = m.get()) out.push_back(r);
  if (out.empty())
    if (GameObject* car = paintableCar.get())
      if (MeshRenderer* body = garage::body_mesh(*car)) out.push_back(body);
  return out;
}

void ChangeColor::start() {
  currentMaterialID = 0;
  PrefsStore* prefs = progress::store(engine());
  if (Material* m = current_material()) {
    m->set_color("_Color", prefs ? get_color(*prefs, keys::CarColor) : Color{0, 0, 0, 0});
    m->set_color("_DecalColor", prefs ? get_color(*prefs, keys::DecalColor) : Color{0, 0, 0, 0});
    m->set_texture("_Decal", decal(progress::get_int(engine(), keys::DecalID, 0)));
  }
}

void ChangeColor::update() {
  // Outside a drag the pickers are not read here, so the colours loaded by start() stay on the
  // material.
  if (!isDragging) return;
  Material* m = current_material();
  if (!m) return;
  if (isDecal) {
    m->set_color("_DecalColor", decal_colour());
  } else {
    const Color c = body_colour();
    m->set_color("_Color", c);
    set_pearl(*m, c);
  }
}

void ChangeColor::SetBodyMaterial(GameObject* obj) {
  currentMaterialID = number_of(obj);
  Material* m = current_material();
  if (!m) return;
  // The finish takes the place of the body's paint; glass, trim and lamps stay.
  const MaterialPtr& finish = bodyMaterials[static_cast<size_t>(currentMaterialID)];
  for (MeshRenderer* r : meshes()) {
    std::vector<MaterialPtr> list = r->shared_materials();
    bool painted = false;
    for (auto& slot : list)
      if (slot && (slot->shader() == "car_paint")) {
        slot = finish;
        painted = true;
      }
    // A mesh without a car_paint slot takes the finish in slot 0 instead.
    if (!painted && !list.empty()) list[0] = finish;
    r->set_shared_materials(std::move(list));
  }
  const Color c = body_colour();
  m->set_color("_Color", c);
  set_pearl(*m, c);
  // The new finish holds its own properties, so the decal colour, texture and size must be set
  // again after a switch. The decal number comes from the preferences because no field keeps it.
  m->set_color("_DecalColor", decal_colour());
  m->set_texture("_Decal", decal(progress::get_int(engine(), keys::DecalID, 0)));
  if (const Slider* s = decalSizeSlider.get()) m->set_float("_DecalUVScale", s->value());
}

void ChangeColor::SetDecal(GameObject* obj) {
  const int n = number_of(obj);
  if (Material* m = current_material()) m->set_texture("_Decal", decal(n));
  progress::set_int(engine(), keys::DecalID, n);
  if (PrefsStore* prefs = progress::store(engine())) prefs->flush();
}

// The wood is not written to DecalID, so the next start() or SetBodyMaterial() brings the stored
// decal back.
void ChangeColor::IsWood() {
  if (Material* m = current_material()) {
    m->set_texture("_Decal", decal(4));
    m->set_float("_DecalUVScale", 25);
  }
}

void ChangeColor::SliderValueChange() {
  Material* m = current_material();
  const Slider* s = decalSizeSlider.get();
  if (m && s) m->set_float("_DecalUVScale", s->value());
}

void ChangeColor::SaveColor() {
  if (PrefsStore* prefs = progress::store(engine())) set_color(*prefs, keys::CarColor, body_colour());
}

void ChangeColor::SaveDecalColor() {
  if (PrefsStore* prefs = progress::store(engine())) set_color(*prefs, keys::DecalColor, decal_colour());
}

}  // namespace offroad
