#pragma once
// The collider of a Terrain: a height field made from the terrain's height grid. It uses
// `terrain` when set, else the Terrain on its own object, and follows changes of the
// heights (Terrain::heights_version).
#include <vector>

#include "platform/physics/collider.h"

namespace offroad {

class Terrain;

class TerrainCollider : public Collider {
 public:
  TerrainCollider();
  ~TerrainCollider() override;

  Handle<Terrain> terrain;

  Terrain* terrain_data() const;

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) override;
  uint64_t shape_key() const override;
  bool concave() const override { return true; }
  Vec3 shape_origin() const override;
  bool world_aligned() const override { return true; }
  bool shape_follows_other_data() const override { return true; }

 private:
  friend class PhysicsWorld;
  std::vector<float> samples_;  // heights in metres, kept alive for Bullet
  float min_height_ = 0, max_height_ = 0;
};

}  // namespace offroad
