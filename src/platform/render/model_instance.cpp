/*
 * Turns a model's node tree into child objects of the component's own object, once, and later
 * switches between numbered variants of those parts. build() walks the model's roots and
 * add_parts() recurses below them, adding renderers and lights; without a model, build_fallback()
 * makes plain shapes instead. Building and show_variant() share no list of variants: both read the
 * number at the end of a name through split_variant(), so renaming a part changes whether it can
 * be switched.
 */
#include "platform/render/model_instance.h"

#include <charconv>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

namespace {

// "Rim_2" -> ("Rim", 2); no number -> -1.
std::pair<std::string_view, int> split_variant(std::string_view name) {
  // Only the last underscore counts, so "Rim_Big_2" gives ("Rim_Big", 2). "Rim_", "Rim_2b" and
  // "Rim_-1" come back whole with -1, because the rest of the name must be one non-negative
  // number.
  size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos || underscore + 1 >= name.size()) return {name, -1};
  int n = -1;
  auto [end, ec] = std::from_chars(name.data() + underscore + 1, name.data() + name.size(), n);
  if (ec != std::errc() || end != name.data() + name.size() || n < 0) return {name, -1};
  return {name.substr(0, underscore), n};
}

// Refers to a mesh by name only when that name is unique in the model. If meshes 1 and 2 of "jeep"
// are both called "Wheel", they become "jeep:#1" and "jeep:#2".
std::string mesh_reference(const Model& model, int mesh_index) {
  const std::string& name = model.meshes[mesh_index].mesh->name;
  int same = 0;
  for (const ModelMesh& m : model.meshes) same += m.mesh->name == name ? 1 : 0;
  return model.name + ":" + (same == 1 ? name : "#" + std::to_string(mesh_index));
}

// Gives `object` what the node carries, but leaves the object's own transform to the caller, which
// is what lets build() pass in a child the game has placed itself.
void add_parts(Engine& engine, const Model& model, const ModelNode& node, GameObject& object) {
  if (node.mesh >= 0) {
    auto* renderer = object.add_component<MeshRenderer>();
    renderer->mesh = mesh_reference(model, node.mesh);
    renderer->set_shared_materials(model.meshes[node.mesh].materials);
  }
  if (node.light >= 0) {
    // glTF lights shine down their node's -z, ours down +z.
    GameObject& holder = engine.create_object("Light", &object);
    // The half turn sits on an extra child, so the node's mesh and child nodes keep their
    // orientation.
    holder.transform().set_local_rotation(quat_angle_axis(180, vec3::up));
    const ModelLight& l = model.lights[node.light];
    auto* light = holder.add_component<Light>();
    light->type = l.type;
    light->color = l.color;
    light->intensity = l.intensity;
    light->range = l.range;
    light->spot_angle = l.spot_angle;
    light->shadows = false;
  }
  for (int c : node.children) {
    const ModelNode& child = model.nodes[c];
    GameObject& part = engine.create_object(child.name, &object);
    part.transform().set_local_position(child.position);
    part.transform().set_local_rotation(child.rotation);
    part.transform().set_local_scale(child.scale);
    // Names without a number yield -1 and so stay active, like variant 0.
    if (split_variant(child.name).second > 0) part.set_active(false);
    add_parts(engine, model, child, part);
  }
}

GameObject* direct_child(GameObject& object, std::string_view name) {
  // A child about to be destroyed is passed over, as parts hung on it would go with it.
  for (const auto& c : object.children())
    if (c->name() == name && !c->destroy_pending()) return c.get();
  return nullptr;
}

// Searches at every depth, also beneath a match, so one style may have parts in several places.
void collect_variants(GameObject& object, std::string_view base, std::vector<std::pair<GameObject*, int>>& out) {
  for (const auto& c : object.children()) {
    auto [name, n] = split_variant(c->name());
    if (n >= 0 && name == base) out.emplace_back(c.get(), n);
    collect_variants(*c, base, out);
  }
}

}  // namespace

void ModelInstance::build() {
  if (built) return;
  // Set before the load, so a model that fails is not tried again by a later call.
  built = true;
  loaded_ = Model::find(model);
  if (!loaded_) {
    if (model.empty()) log_error(fmt::format("ModelInstance on '{}': no model named", game_object().path()));
    build_fallback();
    return;
  }
  Engine& e = engine();
  for (int r : loaded_->roots) {
    const ModelNode& node = loaded_->nodes[r];
    // Only top nodes are matched with existing children; deeper nodes become new objects.
    if (GameObject* existing = direct_child(game_object(), node.name)) {
      add_parts(e, *loaded_, node, *existing);
      continue;
    }
    GameObject& part = e.create_object(node.name, &game_object());
    part.transform().set_local_position(node.position);
    part.transform().set_local_rotation(node.rotation);
    part.transform().set_local_scale(node.scale);
    add_parts(e, *loaded_, node, part);
  }
}

void ModelInstance::build_fallback() {
  Engine& e = engine();
  GameObject& box = e.create_object("Fallback", &game_object());
  box.transform().set_local_position(fallback_center);
  box.transform().set_local_scale(fallback_size);
  auto* renderer = box.add_component<MeshRenderer>();
  renderer->mesh = "box";
  if (fallback_material) renderer->set_shared_material(fallback_material);
  for (const std::string& name : fallback_wheels) {
    GameObject* holder = direct_child(game_object(), name);
    // A listed wheel that has no matching child is skipped.
    if (!holder) continue;
    GameObject& wheel = e.create_object("Fallback", holder);
    wheel.transform().set_local_scale(fallback_wheel_size);
    auto* w = wheel.add_component<MeshRenderer>();
    w->mesh = "wheel";
    auto tyre = Material::create("standard");
    tyre->set_color({0.15f, 0.15f, 0.15f, 1});
    w->set_shared_material(tyre);
  }
}

bool ModelInstance::show_variant(std::string_view base, int index) {
  std::vector<std::pair<GameObject*, int>> parts;
  collect_variants(game_object(), base, parts);
  bool found = false;
  // Checked over the whole list before anything is switched: with "Rim_0" and "Rim_1", index 1
  // swaps them, while index 7 changes nothing.
  for (const auto& [part, n] : parts) found = found || n == index;
  if (!found) return false;  // an unknown style leaves the shown one in place
  for (const auto& [part, n] : parts) part->set_active(n == index);
  return true;
}

}  // namespace offroad
