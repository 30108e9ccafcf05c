/*
 * Builds a Bullet shape from the collider's vertices and indices: a convex hull of the points, or
 * a triangle mesh with a search tree over it. The triangle mesh reads the point and index arrays
 * in place, so they are kept in the collider for as long as the shape lives.
 */
#include "platform/physics/mesh_collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/core/log.h"

namespace offroad {

// `array` holds raw pointers into the two vectors, so neither may grow once it is made. Moving the
// owning unique_ptr leaves those addresses valid.
struct MeshCollider::MeshData {
  std::vector<btVector3> points;
  std::vector<int> triangles;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// Defined here because destroying the unique_ptr needs the complete MeshData type.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices) {
  vertices = std::move(new_vertices);
  indices = std::move(new_indices);
  ++mesh_version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const Vec3& scale) {
  // The collision object holding the old shape is gone by now, so its data can go too.
  auto data = std::make_unique<MeshData>();
  data->points.reserve(vertices->size());
  for (const Vec3& v : vertices.get()) {
    // The scale is baked into the points, so the Bullet shape itself needs none.
    Vec3 p = v * scale;
    // One infinite or NaN component makes the sum non-finite, so a single test covers all three.
    if (!std::isfinite(p.x + p.y + p.z)) {
      log_error(fmt::format("MeshCollider on {}: a vertex is not a number; no collision", game_object().name()), this);
      return nullptr;
    }
    data->points.emplace_back(p.x, p.y, p.z);
  }
  if (data->points.empty()) return nullptr;

  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>(&data->points[0].x(), static_cast<int>(data->points.size()),
                                                    static_cast<int>(sizeof(btVector3)));
    hull->optimizeConvexHull();
    hull->initializePolyhedralFeatures();
    data_ = std::move(data);
    return hull;
  }

  const int count = static_cast<int>(data->points.size());
  const std::vector<int>& index = indices;
  // Leftover indices are ignored: seven of them give two triangles.
  for (size_t i = 0; i + 2 < index.size(); i += 3) {
    int a = index[i], b = index[i + 1], c = index[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      log_error(fmt::format("MeshCollider on {}: triangle {} names vertex outside 0..{}; skipped",
                            game_object().name(), i / 3, count - 1), this);
      continue;
    }
    if (a == b || b == c || a == c) continue;  // degenerate
    data->triangles.insert(data->triangles.end(), {a, b, c});
  }
  if (data->triangles.empty()) return nullptr;
  data->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(data->triangles.size() / 3), data->triangles.data(), static_cast<int>(3 * sizeof(int)),
      count, data->points[0].m_floats, static_cast<int>(sizeof(btVector3)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
  // Replaces the arrays of the previous shape only after the new one has been built.
  data_ = std::move(data);
  return shape;
}

uint64_t MeshCollider::shape_key() const {
  const std::vector<Vec3>& points = vertices;
  uint64_t k = mix(4, static_cast<float>(points.size()));
  k = mix(k, static_cast<float>(indices->size()));
  k = mix(k, convex ? 1.f : 0.f);
  k = mix(k, static_cast<float>(mesh_version_));
  // A cheap look at the data itself, so that writing other vectors of the same size is noticed.
  if (!points.empty()) k = mix(k, points.front().x + points.back().y + points[points.size() / 2].z);
  return k;
}

}  // namespace offroad
