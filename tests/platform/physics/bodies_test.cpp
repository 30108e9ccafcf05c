/*
 * Runs rigid bodies through a real engine and checks where they end up after falling, teleporting,
 * being pushed, frozen or put to sleep, or gaining and losing colliders. A test builds its scene,
 * lets run_frames carry physics results back into the transforms, then reads transforms and
 * Rigidbody state. Frames and physics steps differ in length, so positions are checked within
 * tolerances or loose bounds.
 */
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace offroad::test {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, FallingBoxRestsOnStaticGroundAndMovesItsTransform) {
  // The ground is 1 thick and centred at -0.5, so its top face is y = 0 and a 1 m crate rests with
  // its centre at 0.5.
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = dynamic_box("Crate", {0, 3, 0}, {1, 1, 1});
  engine.run_frames(180);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate.transform().position().x, 0, 1e-3f);
  EXPECT_LT(glm::length(crate.get_component<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(Bodies, ChildCollidersJoinTheBodyAndTheCentreOfMassFollowsThem) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& root = engine.create_object("Cart");
  root.transform().set_position({0, 2, 0});
  auto* body = root.add_component<Rigidbody>();
  // box places by world position even under a parent, so the parts sit 1 m to either side of the
  // root and level with it. The root has no collider of its own, hence a count of two below.
  box("Left", {-1, 2, 0}, {1, 1, 1}, false, &root);
  box("Right", {1, 2, 0}, {1, 1, 1}, false, &root);
  engine.run_frames(120);
  EXPECT_EQ(body->colliders().size(), 2u);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f);
  // Symmetric parts: it lands flat, not tipped.
  EXPECT_NEAR(root.transform().up().y, 1, 1e-3f);
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  GameObject& ball = engine.create_object("Ball");
  ball.add_component<SphereCollider>();
  auto* body = ball.add_component<Rigidbody>();
  body->use_gravity = false;
  engine.run_frames(1);
  body->set_velocity({1, 0, 0});
  ball.transform().set_position({50, 10, 0});
  engine.run_frames(3);  // 3 frames = 2 or 3 steps of 0.02 s
  EXPECT_NEAR(ball.transform().position().y, 10, 1e-4f);
  // At 1 m/s two steps of 0.02 s end at 50.04 and three at 50.06, so the window accepts both but
  // not a lost velocity.
  EXPECT_GT(ball.transform().position().x, 50.01f);
  EXPECT_LT(ball.transform().position().x, 50.07f);
  // Physics also writes the transform while the ball drifts; those writes must not be taken for
  // teleports, so the count stays at one.
  EXPECT_EQ(body->teleport_count(), 1u);
}

TEST_F(Bodies, ForcesFollowTheirModes) {
  GameObject& a = engine.create_object("A");
  a.add_component<SphereCollider>();
  auto* body = a.add_component<Rigidbody>();
  body->mass = 2;
  body->use_gravity = false;
  engine.run_frames(1);
  body->add_force({4, 0, 0}, ForceMode::Impulse);  // 4 N·s on 2 kg
  EXPECT_NEAR(body->velocity().x, 2, 1e-4f);
  body->add_force({0, 3, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(body->velocity().y, 3, 1e-4f);
  body->set_velocity({0, 0, 0});
  // Acceleration ignores mass: 10 x 0.02 s gives 0.2, where a plain force on 2 kg would give 0.1.
  // It needs a step to show in the velocity, unlike the two modes above.
  body->add_force({0, 0, 10}, ForceMode::Acceleration);  // over one step
  world->step(0.02f);
  EXPECT_NEAR(body->velocity().z, 0.2f, 1e-3f);
}

TEST_F(Bodies, FrozenAxesStayPut) {
  GameObject& a = dynamic_box("A", {0, 5, 0}, {1, 1, 1});
  auto* body = a.get_component<Rigidbody>();
  body->constraints = kFreezePositionY | kFreezeRotation;
  engine.run_frames(30);
  body->add_torque({0, 50, 0}, ForceMode::Impulse);
  engine.run_frames(30);
  EXPECT_NEAR(a.transform().position().y, 5, 1e-4f);
  EXPECT_NEAR(glm::length(body->angular_velocity()), 0, 1e-4f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& pusher = box("Pusher", {-3, 1, 0}, {1, 2, 4});
  pusher.add_component<Rigidbody>()->is_kinematic = true;
  GameObject& crate = dynamic_box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  engine.run_frames(10);
  for (int i = 0; i < 90; ++i) {
    // The facing sides start 2 m apart, so contact comes after about 40 frames; 90 moves of 0.05
    // add up to 4.5 and carry the pusher's front face to x = 2.
    pusher.transform().translate({0.05f, 0, 0}, Space::World);
    engine.run_frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, -3 + 4.5f, 1e-4f);  // never moved by physics
  EXPECT_GT(crate.transform().position().x, 1.5f);
}

TEST_F(Bodies, SettledBodiesFallAsleepAndWakeWhenPushed) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = dynamic_box("Crate", {0, 0.6f, 0}, {1, 1, 1});
  auto* body = crate.get_component<Rigidbody>();
  engine.run_frames(240);
  EXPECT_TRUE(body->is_sleeping());
  body->add_force({50, 0, 0}, ForceMode::Impulse);
  EXPECT_FALSE(body->is_sleeping());
  engine.run_frames(5);
  EXPECT_GT(crate.transform().position().x, 0.1f);
}

TEST_F(Bodies, BodyAddedAfterItsCollidersTakesThemOverAndLeavesThemStaticWhenRemoved) {
  GameObject& a = box("A", {0, 5, 0}, {1, 1, 1});
  engine.run_frames(5);
  EXPECT_NEAR(a.transform().position().y, 5, 1e-5f);  // static: does not fall
  auto* body = a.add_component<Rigidbody>();
  engine.run_frames(10);
  EXPECT_LT(a.transform().position().y, 4.9f);
  engine.destroy(body);
  engine.run_frames(1);
  float y = a.transform().position().y;
  engine.run_frames(10);
  EXPECT_NEAR(a.transform().position().y, y, 1e-5f);
  // Still a collider: a ray finds it.
  RaycastHit hit;
  EXPECT_TRUE(world->raycast({0, 20, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.game_object(), &a);
}

TEST_F(Bodies, ConvexMeshBodyRestsOnATriangleMeshFloor) {
  GameObject& floor = engine.create_object("Floor");
  auto* tri = floor.add_component<MeshCollider>();
  tri->set_mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  GameObject& rock = engine.create_object("Rock");
  rock.transform().set_position({0, 2, 0});
  auto* hull = rock.add_component<MeshCollider>();
  hull->convex = true;
  // A pyramid, point up.
  hull->set_mesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}}, {});
  rock.add_component<Rigidbody>();
  engine.run_frames(180);
  // The pyramid's origin lies in its base plane, so it rests at 0 and not at half its height.
  EXPECT_NEAR(rock.transform().position().y, 0, 0.06f);
  EXPECT_GT(rock.transform().up().y, 0.99f);
}

}  // namespace
}  // namespace offroad::test
