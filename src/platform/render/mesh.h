#pragma once
// Triangle meshes: the built-in primitives (box, sphere, cylinder, capsule, plane, quad,
// wedge, cone, wheel) and meshes made by code (terrain). Triangles wind clockwise seen
// from their front, the usual convention of our left-handed world; a triangle (a, b, c)
// faces along cross(b - a, c - a).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace offroad {

struct Aabb {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  // The box around this one after a transform.
  Aabb transformed(const Mat4& m) const;
};

// A range of indices drawn with one material.
struct SubMesh {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;  // optional, one per vertex (terrain layer weights use it)
  std::vector<uint32_t> indices;
  std::vector<SubMesh> submeshes;  // empty: one submesh of all indices

  const Aabb& bounds() const { return bounds_; }
  void recalculate_bounds();
  void recalculate_normals();
  // Call after changing vertices or indices: recomputes the bounds and tells the GPU copy.
  void apply() {
    recalculate_bounds();
    ++version_;
  }
  size_t submesh_count() const { return submeshes.empty() ? 1 : submeshes.size(); }
  SubMesh submesh(size_t i) const;

  uint64_t version() const { return version_; }
  GpuResource* gpu() const { return gpu_.get(); }
  void set_gpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

  // A built-in primitive by name (shared; do not change it: copy it first). Null for an
  // unknown name. Sizes: box 1 x 1 x 1, sphere diameter 1, cylinder and capsule 1 wide and
  // 2 tall along y, plane 10 x 10 facing up, quad 1 x 1 facing -z, wedge a 1 x 1 x 1 ramp
  // rising towards +z, cone 1 wide and 1 tall, wheel 1 across with its axle along x and
  // 0.4 wide.
  static std::shared_ptr<const Mesh> primitive(std::string_view name);
  static std::vector<std::string_view> primitive_names();

  // Builders (a new mesh each call).
  static std::shared_ptr<Mesh> make_box(Vec3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> make_sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> make_cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  static std::shared_ptr<Mesh> make_capsule(float radius = 0.5f, float height = 2, int segments = 24);
  static std::shared_ptr<Mesh> make_plane(float size = 10, int divisions = 10);
  static std::shared_ptr<Mesh> make_quad();
  static std::shared_ptr<Mesh> make_wedge();
  static std::shared_ptr<Mesh> make_cone(float radius = 0.5f, float height = 1, int segments = 24);
  static std::shared_ptr<Mesh> make_wheel(float radius = 0.5f, float width = 0.4f, int segments = 28);

 private:
  Aabb bounds_;
  uint64_t version_ = 1;
  mutable std::unique_ptr<GpuResource> gpu_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace offroad
