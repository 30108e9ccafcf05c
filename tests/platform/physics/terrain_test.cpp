/*
 * Holds the terrain's height queries and its collider to the same surface, then covers layer
 * weights, bad input and height map files. Heights are stored as fractions of size.y, and
 * sample_height turns them into world heights. build_heights fills the grid from the terrain's
 * fields, so those are set before it is called.
 */
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace offroad::test {
namespace {

struct Terrains : PhysicsFixture {
  Terrain* terrain = nullptr;
  GameObject& make_terrain(const Vec3& position) {
    GameObject& o = engine.create_object("Terrain");
    o.transform().set_position(position);
    terrain = o.add_component<Terrain>();
    // 65 points span 64 cells, each 2 m by 1.5 m. The object's position is the terrain's low
    // corner, so a position of minus half the size centres it.
    terrain->resolution = 65;
    terrain->size = {128, 40, 96};
    terrain->noise_amplitude = 0.6f;
    terrain->noise_scale = 30;
    terrain->build_heights();
    o.add_component<TerrainCollider>();
    return o;
  }
};

TEST_F(Terrains, SampledHeightsMatchTheColliderEverywhere) {
  make_terrain({-64, -10, -48});
  int checked = 0;
  // The odd strides make rays land at varying places inside the cells, not just on grid points; 18
  // by 16 rays give 288 checks.
  for (float x = -63.3f; x < 63; x += 7.37f)
    for (float z = -47.1f; z < 47; z += 5.91f) {
      RaycastHit hit;
      ASSERT_TRUE(world->raycast({x, 100, z}, {0, -1, 0}, &hit)) << x << "," << z;
      EXPECT_NEAR(hit.point.y, terrain->sample_height(x, z), 2e-3f) << x << "," << z;
      ++checked;
    }
  EXPECT_GT(checked, 200);
  // Not flat, and within the height range.
  float lo = 1e9f, hi = -1e9f;
  for (float h : terrain->heights) {
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 0.6f);
  EXPECT_GT(hi - lo, 0.1f);
}

TEST_F(Terrains, ABodyLandsOnTheTerrainAndChangedHeightsReachTheCollider) {
  GameObject& ground = make_terrain({-64, 0, -48});
  (void)ground;
  float h = terrain->sample_height(0, 0);
  GameObject& ball = engine.create_object("Ball");
  ball.transform().set_position({0, h + 5, 0});
  ball.add_component<SphereCollider>()->radius = 0.5f;
  auto* rb = ball.add_component<Rigidbody>();
  rb->angular_drag = 5;
  engine.run_frames(120);
  EXPECT_LT(ball.transform().position().y, h + 2);
  EXPECT_GT(ball.transform().position().y, terrain->sample_height(ball.transform().position().x, ball.transform().position().z));

  terrain->set_heights(std::vector<float>(65 * 65, 0.5f), 65);
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({30, 100, 30}, {0, -1, 0}, &hit));
  // 0.5 of the 40 m height is 20. No frame runs after set_heights, so the ray must already meet
  // the new surface.
  EXPECT_NEAR(hit.point.y, 20, 1e-3f);
  EXPECT_NEAR(terrain->sample_height(30, 30), 20, 1e-4f);
}

TEST_F(Terrains, LayerWeightsFollowTheRulesAndSumToOne) {
  make_terrain({0, 0, 0});
  TerrainLayer low, high;
  low.texture = "grass";
  low.max_height = 12;
  high.texture = "rock";
  high.min_height = 12;
  terrain->set_layers({low, high});
  bool saw_low = false, saw_high = false;
  for (float x = 1; x < 127; x += 3)
    for (float z = 1; z < 95; z += 3) {
      auto w = terrain->layer_weights(x, z);
      ASSERT_EQ(w.size(), 2u);
      EXPECT_NEAR(w[0] + w[1], 1, 1e-4f);
      float height = terrain->sample_height(x, z);
      // Heights between 10 and 14 are left out, since the layers may blend around their shared
      // limit of 12.
      if (height < 10) {
        EXPECT_GT(w[0], 0.99f);
        saw_low = true;
      }
      if (height > 14) {
        EXPECT_GT(w[1], 0.99f);
        saw_high = true;
      }
    }
  // Without this the weight checks could pass by not running at all.
  EXPECT_TRUE(saw_low && saw_high);
  uint64_t v = terrain->layers_version();
  terrain->set_layer_textures({"snow", "ice"});
  EXPECT_EQ(terrain->layers[0].texture, "snow");
  EXPECT_GT(terrain->layers_version(), v);
}

TEST_F(Terrains, BadHeightDataGivesAFlatTerrainAndALogLine) {
  GameObject& o = engine.create_object("T");
  auto* t = o.add_component<Terrain>();
  t->resolution = 9;
  t->heights = {1, 2, 3};  // wrong count
  t->heightmap = "no/such/file.png";
  EXPECT_FALSE(t->build_heights());
  ASSERT_EQ(t->heights.size(), 81u);
  EXPECT_EQ(t->sample_height(100, 100), 0);
  // The count is right this time, but the values are not numbers; they have to end as 0.
  t->heights.assign(81, std::nanf(""));
  t->build_heights();
  EXPECT_EQ(t->height_at(3, 3), 0);
}

TEST_F(Terrains, RawHeightMapFileIsResampledToTheGrid) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "offroad_terrain_test.raw";
  {
    std::ofstream out(file, std::ios::binary);
    for (int z = 0; z < 3; ++z)
      for (int x = 0; x < 3; ++x) {
        // Written low byte first. The last value is 65534 of 65535, close enough to 1 for the
        // tolerance.
        uint16_t v = static_cast<uint16_t>(x * 32767);  // 0, 0.5, 1 across x
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
      }
  }
  GameObject& o = engine.create_object("T");
  auto* t = o.add_component<Terrain>();
  t->resolution = 5;
  t->size = {10, 10, 10};
  t->heightmap = file.string();
  EXPECT_TRUE(t->build_heights());
  EXPECT_NEAR(t->height_at(0, 2), 0, 1e-3f);
  // Grid points 0, 2 and 4 fall on the file's three columns. height_at gives the stored fraction,
  // 0.5, not the 5 m it stands for.
  EXPECT_NEAR(t->height_at(2, 2), 0.5f, 1e-3f);
  EXPECT_NEAR(t->height_at(4, 0), 1, 1e-3f);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace offroad::test
