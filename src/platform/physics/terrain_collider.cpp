/*
 * Turns a terrain's normalised height grid into a Bullet height field. make_shape scales the
 * heights to metres in samples_ and records their range, which shape_origin then needs to place
 * the centred shape, so its answer is current only after make_shape has run. shape_key mixes the
 * grid's version, dimensions and address into one number.
 */
#include "platform/physics/terrain_collider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/physics/terrain.h"

namespace offroad {

TerrainCollider::TerrainCollider() = default;
TerrainCollider::~TerrainCollider() = default;

Terrain* TerrainCollider::terrain_data() const {
  if (Terrain* t = terrain.get()) return t;
  return get_component<Terrain>();
}

std::unique_ptr<btCollisionShape> TerrainCollider::make_shape(const Vec3&) {
  Terrain* t = terrain_data();
  if (!t) return nullptr;
  const int n = t->resolution;
  // Heights not yet built, or not matching the resolution, give no shape: 257 per side needs 66049
  // values.
  if (n < 2 || t->heights.size() != static_cast<size_t>(n) * static_cast<size_t>(n)) return nullptr;
  samples_.resize(t->heights.size());
  for (size_t i = 0; i < samples_.size(); ++i) samples_[i] = t->heights[i] * t->size.y;
  auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
  min_height_ = *lo;
  max_height_ = *hi;
  auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, samples_.data(), min_height_, max_height_, 1, false);
  shape->setLocalScaling(btVector3(t->cell_width(), 1, t->cell_length()));
  shape->buildAccelerator();
  return shape;
}

Vec3 TerrainCollider::shape_origin() const {
  Terrain* t = terrain_data();
  if (!t) return Vec3(0);
  // Bullet centres a height field on the middle of its box.
  return Vec3(t->size.x * 0.5f, (min_height_ + max_height_) * 0.5f, t->size.z * 0.5f);
}

uint64_t TerrainCollider::shape_key() const {
  Terrain* t = terrain_data();
  if (!t) return 5;
  uint64_t k = mix(5, static_cast<float>(t->heights_version()));
  k = mix(k, static_cast<float>(t->resolution));
  k = mix(k, t->size.x);
  k = mix(k, t->size.y);
  k = mix(k, t->size.z);
  // The low 24 bits of the address fit a float exactly, so this cast drops none of them.
  k = mix(k, static_cast<float>(reinterpret_cast<uintptr_t>(t) & 0xffffff));
  return k;
}

}  // namespace offroad
