/*
 * Checks what rays, segments, swept spheres and overlap tests report about colliders placed at
 * known spots, so the expected distances follow from simple arithmetic. Many queries run straight
 * after objects are built or changed, with no frame in between, which means the world must take in
 * pending changes by itself.
 */
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace offroad::test {
namespace {

using Queries = PhysicsFixture;

TEST_F(Queries, RaycastReportsPointNormalDistanceAndCollider) {
  GameObject& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.game_object(), &wall);
  // The wall is 1 deep and centred at 10, so its near face is at 9.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  // A limit of 5 stops short of the wall, and the hit pointer may be null when just the answer
  // matters.
  EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, nullptr, 5));
  EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(Queries, MasksTriggersAndAllHits) {
  box("Near", {0, 0, 3}, {4, 4, 1}, true);
  GameObject& mid = box("Mid", {0, 0, 6}, {4, 4, 1});
  GameObject& far = box("Far", {0, 0, 9}, {4, 4, 1});
  mid.set_layer(kIgnoreRaycastLayer);
  far.set_layer(8);
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.game_object()->name(), "Near");  // triggers hit by default
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, &hit, kInfinity, layer_mask::default_raycast,
                             QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.game_object()->name(), "Far");  // Mid is on the ignore-raycast layer
  EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, &hit, kInfinity, layer_mask::of(9)));
  // From here calls that name no trigger mode skip triggers, so Near drops out, while the full
  // mask brings Mid back in. Hits are expected nearest first.
  world->queries_hit_triggers = false;
  auto all = world->raycast_all({0, 0, 0}, {0, 0, 1}, kInfinity, layer_mask::all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].game_object()->name(), "Mid");
  EXPECT_EQ(all[1].game_object()->name(), "Far");
  // The second argument is an end point, not a direction: Mid starts at z = 5.5, so 7 reaches it
  // and 5 does not.
  EXPECT_TRUE(world->linecast({0, 0, 0}, {0, 0, 7}, &hit, layer_mask::all));
  EXPECT_FALSE(world->linecast({0, 0, 0}, {0, 0, 5}, &hit, layer_mask::all));
}

TEST_F(Queries, SphereCastAndOverlap) {
  box("Wall", {0, 0, 10}, {4, 4, 1});
  GameObject& ball = engine.create_object("Ball");
  ball.transform().set_position({3, 0, 0});
  ball.add_component<SphereCollider>()->radius = 1;
  RaycastHit hit;
  ASSERT_TRUE(world->sphere_cast({0, 0, 0}, 0.5f, {0, 0, 1}, &hit));
  // Distance is how far the sphere's centre travels: 9.5 to the face less the 0.5 radius.
  EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
  // A ray past the ball's edge misses; a fat sphere grazes it.
  EXPECT_FALSE(world->raycast({1.8f, 0, -5}, {0, 0, 1}, &hit, 8));
  // The ball's edge is at x = 2, so a ray at 1.8 misses by 0.2 and a 0.5 sphere reaches 2.3. The
  // limit of 8 ends at z = 3, before the wall, which would otherwise be hit at x = 1.8.
  EXPECT_TRUE(world->sphere_cast({1.8f, 0, -5}, 0.5f, {0, 0, 1}, &hit, 8));
  auto near = world->overlap_sphere({2, 0, 0}, 0.5f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(&near[0]->game_object(), &ball);
  EXPECT_TRUE(world->overlap_sphere({-5, 0, 0}, 0.5f).empty());
}

TEST_F(Queries, MovedAndNewCollidersAreFoundAtOnce) {
  GameObject& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
  EXPECT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}));
  wall.transform().set_position({0, 50, 10});
  engine.run_frames(1);
  EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}));
  box("Other", {0, 0, 4}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.game_object()->name(), "Other");
  // Switching the collider off must count at the next query, without a frame between.
  hit.collider->set_enabled(false);
  EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Queries, CapsuleAndMeshShapes) {
  GameObject& pole = engine.create_object("Pole");
  auto* capsule = pole.add_component<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 4;
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 10, 0}, {0, -1, 0}, &hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);  // end to end height 4 around the centre

  GameObject& ramp = engine.create_object("Ramp");
  ramp.transform().set_position({10, 0, 0});
  auto* mesh = ramp.add_component<MeshCollider>();
  mesh->set_mesh({{-2, 0, -2}, {2, 0, -2}, {2, 2, 2}, {-2, 2, 2}}, {0, 2, 1, 0, 3, 2});
  ASSERT_TRUE(world->raycast({10, 10, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.game_object(), &ramp);
  // The ramp climbs from 0 at z = -2 to 2 at z = 2, so it is 1 high in the middle.
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  EXPECT_GE(hit.triangle_index, 0);
}

TEST_F(Queries, OneColliderAloneAndItsBounds) {
  GameObject& near = box("Near", {0, 0, 3}, {2, 2, 2});
  GameObject& far = engine.create_object("Far");
  far.transform().set_position({0, 0, 10});
  far.add_component<SphereCollider>()->radius = 1;
  RaycastHit hit;
  auto* sphere = far.get_component<SphereCollider>();
  ASSERT_TRUE(sphere->raycast({0, 0, 0}, {0, 0, 1}, hit));  // the box in front does not count
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  EXPECT_FALSE(sphere->raycast({5, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(near.get_component<BoxCollider>()->raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 2, 1e-4f);
  Bounds b = near.get_component<BoxCollider>()->bounds();
  EXPECT_NEAR(b.min.z, 2, 0.05f);
  EXPECT_NEAR(b.max.z, 4, 0.05f);
  // Part of a body too.
  GameObject& crate = dynamic_box("Crate", {20, 0, 0}, {1, 1, 1});
  world->sync();
  Bounds c = crate.get_component<BoxCollider>()->bounds();
  EXPECT_NEAR(c.center().x, 20, 0.01f);
}

TEST_F(Queries, ScaledObjectsScaleTheirShapes) {
  GameObject& wall = box("Wall", {0, 0, 10}, {1, 1, 1});
  wall.transform().set_local_scale({1, 1, 4});
  RaycastHit hit;
  ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, &hit));
  // Scale 4 makes the wall 4 deep, so its face moves from 9.5 to 8.
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
}

}  // namespace
}  // namespace offroad::test
