#pragma once
// A mesh collider from vertex and index data (object-local space, three indices a
// triangle). `convex` makes it the convex hull of the vertices, which may move with a
// dynamic rigid body; a non-convex (triangle) mesh is for static and kinematic objects.
#include <vector>

#include "platform/physics/collider.h"

namespace offroad {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  Tracked<std::vector<Vec3>> vertices{this, {}};
  Tracked<std::vector<int>> indices{this, {}};
  Tracked<bool> convex{this, false};

  // Replaces the mesh (the world rebuilds the shape before the next step).
  void set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
  uint64_t shape_key() const override;
  bool concave() const override { return !convex; }

 private:
  struct MeshData;
  std::unique_ptr<MeshData> data_;  // the triangle data Bullet reads from while the shape lives
  uint64_t mesh_version_ = 0;
};

}  // namespace offroad
