/*
 * Checks when trigger and collision events arrive, how often, and on which side, by reading the
 * logs of the objects in a pair. Many scenes come from make, which sends a weightless box along x
 * through a static zone; the rest build their own. One overlap yields an enter, then a stay per
 * step, then an exit, and the pair also ends when a side is disabled, deactivated or destroyed.
 * Several tests run extra frames to catch events that come late or twice.
 */
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace offroad::test {
namespace {

// A zone (static trigger) and a body that floats through it along x.
struct Triggers : PhysicsFixture {
  std::vector<ContactLog::Entry> zone_log, mover_log;
  GameObject* zone = nullptr;
  GameObject* mover = nullptr;
  Rigidbody* body = nullptr;

  // No frame runs here, so both logs are attached before the first event. A speed of 0 with
  // start_x 0 leaves the mover resting inside the zone.
  void make(float zone_thickness, float speed, float start_x = -3) {
    zone = &box("Zone", {0, 0, 0}, {zone_thickness, 4, 4}, true);
    zone->add_component<ContactLog>()->log = &zone_log;
    mover = &box("Mover", {start_x, 0, 0}, {1, 1, 1});
    body = mover->add_component<Rigidbody>();
    body->use_gravity = false;
    body->set_velocity({speed, 0, 0});
    mover->add_component<ContactLog>()->log = &mover_log;
  }
  // Steps until the mover passes x, returning the steps taken.
  int run_until_x(float x, int max_frames = 600) {
    int frames = 0;
    // The cap ends the loop for a mover that is stopped or stands still.
    while (mover->transform().position().x < x && frames < max_frames) {
      engine.run_frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(Triggers, EnterOnceStayEveryStepExitOnceOnLeaving) {
  make(2, 5);
  // The zone reaches from -1 to 1 and the mover adds 0.5 on each side, so they part at 1.5 and 4
  // is well clear.
  run_until_x(4);
  engine.run_frames(3);
  ASSERT_EQ(ContactLog::count(zone_log, "enter"), 1);
  ASSERT_EQ(ContactLog::count(zone_log, "exit"), 1);
  EXPECT_EQ(ContactLog::count(mover_log, "enter"), 1);
  EXPECT_EQ(ContactLog::count(mover_log, "exit"), 1);
  // Stays: one per step between enter and exit, none on the enter step.
  int64_t enter_step = 0, exit_step = 0;
  for (const auto& e : zone_log) {
    if (e.kind == "enter") enter_step = e.step;
    if (e.kind == "exit") exit_step = e.step;
  }
  // With an enter at step 10 and an exit at step 15, stays fall on 11 to 14, which is 15 - 10 - 1
  // = 4.
  EXPECT_EQ(ContactLog::count(zone_log, "stay"), exit_step - enter_step - 1);
  int64_t last = enter_step;
  for (const auto& e : zone_log)
    if (e.kind == "stay") {
      EXPECT_EQ(e.step, last + 1);
      last = e.step;
    }
  // The other side is named.
  EXPECT_EQ(zone_log.front().other, "Mover");
  EXPECT_EQ(mover_log.front().other, "Zone");
}

TEST_F(Triggers, DeactivatingEitherSideGivesTheOtherOneExitAndNothingMore) {
  for (bool hide_zone : {true, false}) {
    SCOPED_TRACE(hide_zone ? "zone hidden" : "mover hidden");
    Engine fresh;  // a clean world for each case
    register_physics_components(fresh.registry());
    PhysicsWorld::install(fresh);
    std::vector<ContactLog::Entry> zlog, mlog;
    GameObject& z = fresh.create_object("Zone");
    auto* zc = z.add_component<BoxCollider>();
    zc->size = {4, 4, 4};
    zc->is_trigger = true;
    z.add_component<ContactLog>()->log = &zlog;
    GameObject& m = fresh.create_object("Mover");
    m.add_component<BoxCollider>();
    m.add_component<Rigidbody>()->use_gravity = false;
    m.add_component<ContactLog>()->log = &mlog;
    fresh.run_frames(10);
    ASSERT_EQ(ContactLog::count(zlog, "enter"), 1);
    (hide_zone ? z : m).set_active(false);
    const auto& remaining = hide_zone ? mlog : zlog;
    const auto& hidden = hide_zone ? zlog : mlog;
    // Checked before another frame runs: set_active itself has to deliver the exit.
    EXPECT_EQ(ContactLog::count(remaining, "exit"), 1);
    EXPECT_EQ(ContactLog::count(hidden, "exit"), 0);  // an inactive object hears nothing
    // Whole log sizes are compared, so a stray stay or enter fails too.
    size_t remaining_before = remaining.size(), hidden_before = hidden.size();
    fresh.run_frames(10);
    EXPECT_EQ(remaining.size(), remaining_before);
    EXPECT_EQ(hidden.size(), hidden_before);
    // Active again while still overlapping: a new enter.
    (hide_zone ? z : m).set_active(true);
    fresh.run_frames(3);
    EXPECT_EQ(ContactLog::count(remaining, "enter"), 2);
  }
}

TEST_F(Triggers, ADisabledColliderGetsItsExitAndThenNoFurtherEvents) {
  make(4, 0, 0);  // sitting in the zone
  engine.run_frames(5);
  ASSERT_EQ(ContactLog::count(mover_log, "enter"), 1);
  zone->get_component<BoxCollider>()->set_enabled(false);
  // Both exits come from set_enabled itself, with no frame between.
  EXPECT_EQ(ContactLog::count(mover_log, "exit"), 1);
  EXPECT_EQ(ContactLog::count(zone_log, "exit"), 1);  // its object is still active
  size_t zone_events = zone_log.size(), mover_events = mover_log.size();
  engine.run_frames(20);
  EXPECT_EQ(zone_log.size(), zone_events);
  EXPECT_EQ(mover_log.size(), mover_events);
}

TEST_F(Triggers, DisablingTheTriggerInsideItsOwnEnterEndsThePairOnce) {
  // As a checkpoint does: on the first enter it switches its trigger off.
  struct OneShot : Component {
    int enters = 0;
    // Switches a collider off while events are being handed out, so the pair ends in the middle of
    // its own enter; the mover must still hear one enter and one exit, and no stay.
    void on_trigger_enter(Collider&) override {
      ++enters;
      get_component<BoxCollider>()->set_enabled(false);
    }
  };
  make(2, 5);
  auto* shot = zone->add_component<OneShot>();
  run_until_x(4);
  EXPECT_EQ(shot->enters, 1);
  EXPECT_EQ(ContactLog::count(mover_log, "enter"), 1);
  EXPECT_EQ(ContactLog::count(mover_log, "exit"), 1);
  EXPECT_EQ(ContactLog::count(mover_log, "stay"), 0);
}

TEST_F(Triggers, DestroyedObjectEndsItsPairsWithoutDanglingEvents) {
  make(4, 0, 0);
  engine.run_frames(5);
  engine.destroy(mover);
  engine.run_frames(1);
  // ContactLog reads the other object's name, so the exit has to arrive while the mover still
  // exists.
  EXPECT_EQ(ContactLog::count(zone_log, "exit"), 1);
  size_t events = zone_log.size();
  engine.run_frames(5);
  EXPECT_EQ(zone_log.size(), events);
}

TEST_F(Triggers, AFastBodyCannotSkipAThinTrigger) {
  // 150 km/h through a 10 cm checkpoint: 0.83 m per step, far more than the gate is thick.
  make(0.1f, 150 / 3.6f, -5);
  // The mover is 1 m long, so it touches the gate over 1.1 m of travel, more than one 0.83 m step.
  // From -5 the sixth step ends near 0, inside the gate.
  run_until_x(10);
  engine.run_frames(2);
  EXPECT_EQ(ContactLog::count(zone_log, "enter"), 1);
  EXPECT_EQ(ContactLog::count(zone_log, "exit"), 1);
  EXPECT_EQ(ContactLog::count(mover_log, "enter"), 1);
}

TEST_F(Triggers, StaticThingsNeverTriggerEachOther) {
  std::vector<ContactLog::Entry> log;
  box("Zone", {0, 0, 0}, {4, 4, 4}, true).add_component<ContactLog>()->log = &log;
  // Neither box has a Rigidbody, and such a pair gives no events even when fully overlapping.
  box("Rock", {0, 0, 0}, {1, 1, 1});
  engine.run_frames(10);
  EXPECT_TRUE(log.empty());
}

TEST_F(Triggers, LayersThatDoNotCollideDoNotTrigger) {
  world->set_layer_collision(0, 9, false);
  make(4, 0, 0);
  mover->set_layer(9);
  engine.run_frames(5);
  EXPECT_TRUE(zone_log.empty());
  // Neither object moves or changes here, so the layer switch alone must start the pair that
  // already overlaps.
  world->set_layer_collision(0, 9, true);
  engine.run_frames(5);
  EXPECT_EQ(ContactLog::count(zone_log, "enter"), 1);
}

TEST_F(Triggers, TriggerOnAMovingBodyTravelsWithIt) {
  std::vector<ContactLog::Entry> log;
  box("Post", {5, 0, 0}, {0.5f, 2, 0.5f}).add_component<ContactLog>()->log = &log;
  GameObject& cart = engine.create_object("Cart");
  auto* rb = cart.add_component<Rigidbody>();
  rb->use_gravity = false;
  box("Sensor", {0, 0, 0}, {1, 1, 1}, true, &cart);
  engine.run_frames(1);
  rb->set_velocity({10, 0, 0});
  engine.run_frames(60);
  EXPECT_EQ(ContactLog::count(log, "enter"), 1);
  EXPECT_EQ(ContactLog::count(log, "exit"), 1);
  // The post hears the child that holds the trigger collider, not the cart that holds the body.
  EXPECT_EQ(log.front().other, "Sensor");
}

TEST_F(Triggers, CollisionEnterNamesTheOtherSideWithContactsAndNormal) {
  std::vector<ContactLog::Entry> ground_log, crate_log;
  GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* ground_events = ground.add_component<ContactLog>();
  ground_events->log = &ground_log;
  GameObject& crate = dynamic_box("Crate", {0, 2, 0}, {1, 1, 1});
  auto* crate_events = crate.add_component<ContactLog>();
  crate_events->log = &crate_log;
  engine.run_frames(120);
  ASSERT_EQ(ContactLog::count(crate_log, "collision"), 1);  // resting contact: one enter only
  ASSERT_EQ(ContactLog::count(ground_log, "collision"), 1);
  const Collision& c = crate_events->last_collision;
  EXPECT_EQ(c.game_object, &ground);
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_GT(c.normal().y, 0.9f);  // pushes the crate up
  // Taken as the other side minus one's own: the ground's 0 less the crate's downward speed is
  // positive.
  EXPECT_GT(c.relative_velocity.y, 1.f);  // the ground came at it from below
  const Collision& g = ground_events->last_collision;
  EXPECT_EQ(g.game_object, &crate);
  // Each side gets its own view of the contact, so the ground's normal points the other way.
  EXPECT_LT(g.normal().y, -0.9f);
}

}  // namespace
}  // namespace offroad::test
