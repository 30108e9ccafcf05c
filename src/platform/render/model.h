#pragma once
// A model: a tree of named nodes with meshes, materials and lights, read from a glTF 2.0
// binary file (.glb) as Blender and most modelling tools export it. docs/models.md says
// what the game expects the nodes and materials to be called.
//
//   std::string error;
//   auto jeep = Model::load("assets/models/jeep_blue.glb", &error);  // null + error on a bad file
//   auto same = Model::find("jeep_blue");                              // by name, shared, errors logged
//
// glTF is right-handed (+x to the left of a model facing +z); our world is left-handed, so
// the loader mirrors x on the way in: a model's front (+z) stays our forward and its left
// side stays on our left.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace offroad {

struct ModelLight {
  LightType type = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  float spot_angle = 30;  // full cone angle, degrees
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 position{0, 0, 0};
  Quat rotation = quat_identity;
  Vec3 scale{1, 1, 1};
  int mesh = -1;   // into Model::meshes
  int light = -1;  // into Model::lights
};

// One glTF mesh: its primitives are the submeshes, drawn with one material each.
struct ModelMesh {
  MeshPtr mesh;
  std::vector<MaterialPtr> materials;
};

// What a file may hold at most: more than this is a broken or hostile file, not a vehicle.
struct ModelLimits {
  size_t max_nodes = 4096;
  size_t max_vertices = 1'000'000;   // all meshes together
  size_t max_triangles = 1'000'000;  // all meshes together
  size_t max_file_bytes = 64u << 20;
};

class Model {
 public:
  std::string name;
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // nodes of the file's scene, in order
  std::vector<ModelMesh> meshes;
  std::vector<MaterialPtr> materials;
  std::vector<ModelLight> lights;

  // The first node of that name, or -1.
  int find_node(std::string_view node_name) const;
  // The material of that name, or null.
  MaterialPtr find_material(std::string_view material_name) const;
  // Triangles over all meshes (each mesh counted once).
  size_t triangle_count() const;

  // From a .glb file; null with `error` naming the file and what is wrong.
  static std::shared_ptr<Model> load(const std::filesystem::path& file, std::string* error = nullptr,
                                     const ModelLimits& limits = {});
  // From the bytes of a .glb file; `label` names it in errors.
  static std::shared_ptr<Model> from_bytes(std::span<const uint8_t> bytes, std::string_view label,
                                           std::string* error = nullptr, const ModelLimits& limits = {});
  // assets/models/<name>.glb, shared while someone holds it. Null when it is missing or
  // broken; the reason is logged once per name.
  static std::shared_ptr<const Model> find(std::string_view name);
};

using ModelPtr = std::shared_ptr<const Model>;

}  // namespace offroad
