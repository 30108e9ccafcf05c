/*
 * Decides what a renderer draws: the mesh, set by code or looked up by name, and the materials,
 * shared or copied. A name lookup is cached in mutable members, so const callers such as
 * world_bounds can trigger it. Asking for a material through material() swaps the shared entry for
 * a private clone.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/model.h"

namespace offroad {

void FieldTraits<MaterialList>::read(MaterialList& v, const nlohmann::json& j, const FieldReader& reader) {
  if (j.is_array()) {
    FieldTraits<std::vector<MaterialPtr>>::read(v.items, j, reader);
    return;
  }
  // A single value becomes a list of one; if it reads as null the list ends up empty rather than
  // holding a null entry.
  MaterialPtr m;
  FieldTraits<MaterialPtr>::read(m, j, reader);
  v.items.clear();
  if (m) v.items.push_back(std::move(m));
}

nlohmann::json FieldTraits<MaterialList>::write(const MaterialList& v) {
  return FieldTraits<std::vector<MaterialPtr>>::write(v.items);
}

namespace {

// "<model>:<mesh>": a mesh of assets/models/<model>.glb by its name, or "#<index>".
MeshPtr model_mesh(std::string_view name) {
  // The caller has already found a colon. The first one splits: "jeep_blue:Body" gives the model
  // "jeep_blue" and the mesh "Body".
  size_t colon = name.find(':');
  ModelPtr model = Model::find(name.substr(0, colon));
  if (!model) return nullptr;
  std::string_view mesh_name = name.substr(colon + 1);
  for (size_t i = 0; i < model->meshes.size(); ++i) {
    const MeshPtr& m = model->meshes[i].mesh;
    if (m && (m->name == mesh_name || mesh_name == fmt::format("#{}", i))) return m;
  }
  return nullptr;
}

}  // namespace

void MeshRenderer::set_shared_material(MaterialPtr m) {
  if (material_list.items.empty()) material_list.items.push_back(std::move(m));
  else material_list.items[0] = std::move(m);
}

void MeshRenderer::set_shared_materials(std::vector<MaterialPtr> list) { material_list.items = std::move(list); }

Material* MeshRenderer::material(size_t index) {
  if (index >= material_list.items.size() || !material_list.items[index]) return nullptr;
  MaterialPtr& m = material_list.items[index];
  // own_ is only compared by address. Once the entry is a copy, later calls return it without
  // cloning again.
  if (std::find(own_.begin(), own_.end(), m.get()) == own_.end()) {
    std::string name = m->name();
    m = m->clone();
    if (!name.empty()) m->set_name(name + " (Instance)");
    own_.push_back(m.get());
  }
  return m.get();
}

Material* MeshRenderer::material() { return material(0); }

std::vector<Material*> MeshRenderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < material_list.items.size(); ++i) out.push_back(material(i));
  return out;
}

MeshPtr MeshRenderer::resolved_mesh() const {
  if (code_mesh_) return code_mesh_;
  // A failed lookup leaves resolved_ null, so it is tried again on the next call, but warned_
  // keeps the log to one line per renderer.
  if (!resolved_ || resolved_name_ != mesh) {
    resolved_name_ = mesh;
    resolved_ = mesh.find(':') == std::string::npos ? Mesh::primitive(mesh) : model_mesh(mesh);
    if (!resolved_ && !warned_) {
      warned_ = true;
      log_error(fmt::format("MeshRenderer on '{}': no mesh named \"{}\"", game_object().path(), mesh));
    }
  }
  return resolved_;
}

// Passing null goes back to the mesh named by the mesh field.
void MeshRenderer::set_mesh(MeshPtr m) { code_mesh_ = std::move(m); }

Aabb MeshRenderer::world_bounds() const {
  MeshPtr m = resolved_mesh();
  // Without a mesh the box has no size and sits at the object's position.
  if (!m) {
    Vec3 p = transform().position();
    return {p, p};
  }
  return m->bounds().transformed(transform().local_to_world_matrix());
}

}  // namespace offroad
