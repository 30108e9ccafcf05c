#include "garage/CarCustomScript.h"

#include "garage/ColorSlelection.h"
#include "garage/garage_look.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

void CarCustomScript::start() {
  UpdateRim();
  UpdateColor();
}

void CarCustomScript::UpdateRim() {
  const int r = progress::get_int(engine(), keys::RimNo, 0);
  for (Handle<GameObject>* wheel : {&FL, &FR, &RL, &RR})
    if (GameObject* w = wheel->get()) garage::show_rim_set(*w, r);
}

// Body part i wears the paint on its paint material i (part 0 its first, part 1 its second,
// ...), as the car's parts are laid out; a part with fewer paint materials keeps its look.
void CarCustomScript::UpdateColor() {
  // Until the garage has chosen a paint the car keeps its own colour.
  const PrefsStore* prefs = progress::store(engine());
  if (!prefs || !prefs->has_key(keys::PaintNo)) return;
  const int p = progress::get_int(engine(), keys::PaintNo, 0);
  const Color color = ColorSlelection::Instance(engine()).color(p);
  // With no parts listed, the body the car's model made (its first child's first mesh).
  std::vector<MeshRenderer*> parts;
  for (const auto& part : BodyParts) parts.push_back(part.get());
  if (parts.empty()) parts.push_back(garage::body_mesh(game_object()));
  for (size_t i = 0; i < parts.size(); ++i) {
    MeshRenderer* part = parts[i];
    if (!part) continue;
    auto materials = garage::paint_materials(*part);
    if (i >= materials.size()) continue;
    materials[i]->set_color(color);
    materials[i]->set_main_texture(nullptr);
  }
}

}  // namespace offroad
