// The world looks only at what changed: these check that every kind of change to a
// collider or body that has long settled still reaches Bullet before the next step.
#include <functional>

#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace offroad::test {
namespace {

using ChangeTracking = PhysicsFixture;

// True when the first thing on the segment belongs to the expected object; a miss and a hit on
// something else both give false. The mask takes in all layers, so a layer cannot hide a collider
// here, but the trigger setting can.
bool ray_hits(PhysicsWorld& world, const Vec3& from, const Vec3& to, const GameObject& expected,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  RaycastHit hit;
  return world.linecast(from, to, &hit, layer_mask::all, triggers) && hit.game_object() == &expected;
}

TEST_F(ChangeTracking, ASettledStaticColliderFollowsEveryRuntimeChange) {
  // change and check are kept apart because a physics step has to run between them.
  struct Case {
    const char* what;
    std::function<void(GameObject& holder, GameObject& box, BoxCollider& c)> change;
    std::function<void(PhysicsWorld& w, GameObject& box, BoxCollider& c)> check;
  };
  // Holder and box start at the origin and the box is 2 m on a side, so scaling the parent by 3
  // makes it 6 wide and a size of 8 makes it 8 wide.
  const Case cases[] = {
      {"moving its object",
       [](GameObject&, GameObject& b, BoxCollider&) { b.transform().set_position({20, 0, 0}); },
       [](PhysicsWorld&, GameObject&, BoxCollider& c) { EXPECT_NEAR(c.bounds().center().x, 20, 1e-3f); }},
      {"moving a plain parent object",
       [](GameObject& h, GameObject&, BoxCollider&) { h.transform().set_position({0, 0, 30}); },
       [](PhysicsWorld&, GameObject&, BoxCollider& c) { EXPECT_NEAR(c.bounds().center().z, 30, 1e-3f); }},
      {"scaling a plain parent object",
       [](GameObject& h, GameObject&, BoxCollider&) { h.transform().set_local_scale({3, 1, 1}); },
       [](PhysicsWorld&, GameObject&, BoxCollider& c) { EXPECT_NEAR(c.bounds().size().x, 6, 0.05f); }},
      {"writing its size",
       [](GameObject&, GameObject&, BoxCollider& c) { c.size = {8, 2, 2}; },
       [](PhysicsWorld&, GameObject&, BoxCollider& c) { EXPECT_NEAR(c.bounds().size().x, 8, 0.05f); }},
      {"writing its centre",
       [](GameObject&, GameObject&, BoxCollider& c) { c.center = {0, 5, 0}; },
       [](PhysicsWorld&, GameObject&, BoxCollider& c) { EXPECT_NEAR(c.bounds().center().y, 5, 1e-3f); }},
      {"making it a trigger",
       [](GameObject&, GameObject&, BoxCollider& c) { c.is_trigger = true; },
       [](PhysicsWorld& w, GameObject& b, BoxCollider&) {
         EXPECT_TRUE(ray_hits(w, {0, 10, 0}, {0, -10, 0}, b));
         // The same ray finds the box as a trigger and loses it under Ignore, which shows that the
         // new flag arrived; a solid box would be hit both times.
         EXPECT_FALSE(ray_hits(w, {0, 10, 0}, {0, -10, 0}, b, QueryTriggerInteraction::Ignore));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& holder = engine.create_object(std::string("Holder ") + c.what);
    holder.transform().set_position({0, 0, 0});
    GameObject& b = box("Box", {0, 0, 0}, {2, 2, 2}, false, &holder);
    auto* collider = b.get_component<BoxCollider>();
    engine.run_frames(30);  // long settled
    c.change(holder, b, *collider);
    // Stepped directly, because a frame can pass without a physics step.
    world->step(0.02f);
    c.check(*world, b, *collider);
    engine.destroy_immediate(&holder);
  }
}

TEST_F(ChangeTracking, ALayerChangeOfASettledTriggerKeepsBodiesOut) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  std::vector<ContactLog::Entry> log;
  zone.add_component<ContactLog>()->log = &log;
  world->set_layer_collision(0, 9, false);
  engine.run_frames(30);
  // Changed after the zone has settled, so the layer pair switched off above has to be applied
  // anew to a collider that did not move.
  zone.set_layer(9);
  GameObject& mover = dynamic_box("Mover", {-4, 0, 0}, {1, 1, 1});
  mover.get_component<Rigidbody>()->use_gravity = false;
  mover.get_component<Rigidbody>()->set_velocity({10, 0, 0});
  engine.run_frames(60);
  // The mover starts 4 m before the zone's centre; being past 4 proves it crossed the whole zone,
  // so an empty log cannot come from falling short.
  EXPECT_GT(mover.transform().position().x, 4);
  EXPECT_TRUE(log.empty());
}

TEST_F(ChangeTracking, MovingAStaticColliderInOrOutOfABodyChangesWhatItBelongsTo) {
  GameObject& car = dynamic_box("Car", {0, 10, 0}, {1, 1, 1});
  auto* body = car.get_component<Rigidbody>();
  body->use_gravity = false;
  GameObject& bumper = box("Bumper", {0, 10, 2}, {1, 1, 1});
  auto* bumper_collider = bumper.get_component<BoxCollider>();
  engine.run_frames(10);
  ASSERT_EQ(bumper_collider->attached_rigidbody(), nullptr);

  bumper.set_parent(&car);
  // sync applies the new parent without a step, so ownership can be read right away.
  world->sync();
  EXPECT_EQ(bumper_collider->attached_rigidbody(), body);
  EXPECT_EQ(body->colliders().size(), 2u);
  body->set_velocity({0, 0, 5});
  engine.run_frames(30);
  EXPECT_NEAR(bumper_collider->bounds().center().z, car.transform().position().z + 2, 1e-2f);  // rides along

  bumper.set_parent(nullptr);
  world->sync();
  EXPECT_EQ(bumper_collider->attached_rigidbody(), nullptr);
  EXPECT_EQ(body->colliders().size(), 1u);
}

TEST_F(ChangeTracking, ASleepingBodyIsLeftAloneUntilGameCodeMovesIt) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = dynamic_box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* body = crate.get_component<Rigidbody>();
  // The cap of 600 frames turns a crate that stays awake into a failed assertion instead of an
  // endless loop.
  int frames = 0;
  while (!body->is_sleeping() && frames++ < 600) engine.run_frames(1);
  ASSERT_TRUE(body->is_sleeping());
  // Comparing positions would miss a rewrite of the same pose, so the version is compared.
  const uint64_t version = crate.transform().version();
  engine.run_frames(30);
  EXPECT_EQ(crate.transform().version(), version);  // not written back while asleep

  crate.transform().set_position({5, 3, 0});  // a teleport wakes it, and it falls from there
  engine.run_frames(120);
  // By now it has dropped the 2.5 m and landed, but has not lain still long enough to sleep again.
  EXPECT_FALSE(body->is_sleeping());
  EXPECT_NEAR(crate.transform().position().x, 5, 1e-2f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace offroad::test
