#pragma once
// Draws a mesh with materials at its object's transform. The mesh is a primitive by name
// ("box", "sphere", "cylinder", "capsule", "plane", "quad", "wedge", "cone", "wheel"), a
// mesh of a model file as "<model>:<mesh>" ("jeep_blue:Body", see ModelInstance) or a mesh
// made by code (set_mesh). Material i draws submesh i; extra materials draw the last
// submesh again (an overlay pass).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace offroad {

// The material list as scene files write it: one material, or an array of them.
struct MaterialList {
  std::vector<MaterialPtr> items;
};

template <>
struct FieldTraits<MaterialList> {
  static void read(MaterialList& v, const nlohmann::json& j, const FieldReader& reader);
  static nlohmann::json write(const MaterialList& v);
  static void remap(MaterialList&, const ReferenceMap&) {}
};

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";      // a primitive's or model mesh's name; ignored while a code mesh is set
  MaterialList material_list;    // scene fields "material" and "materials"
  bool cast_shadows = true;
  bool receive_shadows = true;

  // The material shared with whoever else holds it (the scene, other renderers).
  MaterialPtr shared_material() const { return material_list.items.empty() ? nullptr : material_list.items[0]; }
  void set_shared_material(MaterialPtr m);
  const std::vector<MaterialPtr>& shared_materials() const { return material_list.items; }
  void set_shared_materials(std::vector<MaterialPtr> materials);
  // This renderer's own copy of its first material, made on first use, so that changing
  // it changes only this renderer. Null when there is no material.
  Material* material();
  // Own copies of every material.
  std::vector<Material*> materials();
  Material* material(size_t index);
  // Same as set_shared_material (a material handed over is used as it is).
  void set_material(MaterialPtr m) { set_shared_material(std::move(m)); }
  size_t material_count() const { return material_list.items.size(); }

  // The mesh drawn: a code mesh when set, else the primitive named by `mesh`.
  MeshPtr resolved_mesh() const;
  void set_mesh(MeshPtr m);
  // World-space box around the drawn mesh.
  Aabb world_bounds() const;

 private:
  MeshPtr code_mesh_;
  mutable MeshPtr resolved_;
  mutable std::string resolved_name_;
  mutable bool warned_ = false;
  std::vector<const Material*> own_;  // materials this renderer copied for itself
};

}  // namespace offroad
