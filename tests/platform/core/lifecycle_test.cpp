/*
 * Steps an Engine through frames with tick and run_frames and checks what components and scenes go
 * through: hook order, deferred destruction, handles, copies, timed calls, sequences, scene loads
 * and transform angles. Most tests put small recording components on objects, run a known number
 * of frames and compare the record. Each test has its own Engine, so nothing carries over.
 * Recorders that write through a pointer use a variable declared before the engine, which is
 * therefore still alive when the engine ends.
 */
#include <gtest/gtest.h>

#include "platform/core/core.h"

namespace offroad {
namespace {

// Records every hook it gets, named after its object.
struct Recorder : Component {
  explicit Recorder(std::vector<std::string>* e) : events(e) {}
  std::vector<std::string>* events;
  void note(const char* hook) { events->push_back(game_object().name() + "." + hook); }
  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void late_update() override { note("late"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
};

TEST(Lifecycle, CreationStartUpdatesAndDestroyInOrder) {
  std::vector<std::string> events;  // outlives the engine, whose end runs hooks
  Engine engine;
  GameObject& a = engine.create_object("A");
  a.add_component<Recorder>(&events);
  EXPECT_EQ(events, (std::vector<std::string>{"A.awake", "A.enable"}));
  engine.tick(1.0 / 60);
  EXPECT_EQ(events, (std::vector<std::string>{"A.awake", "A.enable", "A.start", "A.update", "A.late"}));
  events.clear();
  engine.destroy(&a);
  EXPECT_TRUE(events.empty());  // destruction waits for the end of the frame
  engine.tick(1.0 / 60);
  // The object marked for destruction still gets its full update and late update in this frame,
  // and only then the closing hooks. Start is not repeated.
  EXPECT_EQ(events, (std::vector<std::string>{"A.update", "A.late", "A.disable", "A.destroy"}));
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivationAndGetNoUpdates) {
  std::vector<std::string> events;  // outlives the engine, whose end runs hooks
  Engine engine;
  GameObject& parent = engine.create_object("P");
  parent.set_active(false);
  GameObject& child = engine.create_object("C", &parent);
  // Adding a component under an inactive parent runs no hook at all, not even awake; the tick that
  // follows must not change that.
  child.add_component<Recorder>(&events);
  engine.tick(1.0 / 60);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(child.active_in_hierarchy());
  // Both hooks run inside this call, before the next tick, although the child's own active flag
  // was never touched.
  parent.set_active(true);
  EXPECT_EQ(events, (std::vector<std::string>{"C.awake", "C.enable"}));
  engine.tick(1.0 / 60);
  parent.set_active(false);
  EXPECT_EQ(events.back(), "C.disable");
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesButKeepsItsObjectsHooks) {
  std::vector<std::string> events;  // outlives the engine, whose end runs hooks
  Engine engine;
  GameObject& a = engine.create_object("A");
  auto* r = a.add_component<Recorder>(&events);
  // Awake and enable have already run inside add_component, so the list ends with disable. Being
  // disabled before its first frame, the component gets no start in the tick either.
  r->set_enabled(false);
  engine.tick(1.0 / 60);
  EXPECT_EQ(events, (std::vector<std::string>{"A.awake", "A.enable", "A.disable"}));
  r->set_enabled(true);
  engine.tick(1.0 / 60);
  EXPECT_EQ(events.back(), "A.late");
}

struct Destroyer : Component {
  std::vector<GameObject*> victims;
  // Asks for the same victims again on every update through plain pointers, so the list must be
  // emptied before a frame that follows their destruction.
  void update() override {
    for (GameObject* v : victims) engine().destroy(v);
  }
};
struct Counter : Component {
  int* updates = nullptr;
  void update() override { ++*updates; }
};

TEST(Lifecycle, DestroyWhileIteratingFinishesTheFrameAndHandlesGoEmpty) {
  int updates = 0;
  Engine engine;
  auto& killer = engine.create_object("Killer");
  auto* d = killer.add_component<Destroyer>();
  std::vector<Handle<GameObject>> handles;
  for (int i = 0; i < 5; ++i) {
    GameObject& o = engine.create_object("Victim");
    // The pointer must be set before the first tick, because update writes through it unchecked.
    o.add_component<Counter>()->updates = &updates;
    d->victims.push_back(&o);
    handles.emplace_back(&o);
  }
  Handle<Counter> counter(handles[0]->get_component<Counter>());
  engine.tick(1.0 / 60);
  EXPECT_EQ(updates, 5);  // all still updated in the frame they were destroyed in
  for (auto& h : handles) EXPECT_FALSE(h);
  EXPECT_FALSE(counter);
  EXPECT_EQ(counter.get(), nullptr);
  // The victims are gone by now; without this the next update would pass dangling pointers to
  // destroy.
  d->victims.clear();
  engine.tick(1.0 / 60);
  EXPECT_EQ(updates, 5);
}

struct Holder : Component {
  Handle<GameObject> target;
  Handle<Holder> peer;
  int value = 0;
};

TEST(Instantiate, CopiesAreNamedCloneAndInternalReferencesPointIntoTheCopy) {
  Engine engine;
  engine.registry().add<Holder>("Holder").field("target", &Holder::target).field("peer", &Holder::peer).field("value", &Holder::value);
  GameObject& outside = engine.create_object("Outside");
  GameObject& tmpl = engine.create_object("V8");
  GameObject& wheel = engine.create_object("Wheel", &tmpl);
  auto* h = tmpl.add_component<Holder>();
  auto* hw = wheel.add_component<Holder>();
  // Two references stay inside the V8 and one leaves it, so a single copy shows both treatments:
  // target and peer must lead to the copy's own Wheel, while the wheel's target must still be
  // Outside. An object handle and a component handle are both covered.
  h->target = &wheel;
  h->peer = hw;
  h->value = 7;
  hw->target = &outside;
  GameObject* copy = engine.instantiate(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "V8(Clone)");
  auto* ch = copy->get_component<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value, 7);
  EXPECT_EQ(ch->target.get(), copy->find("Wheel"));
  EXPECT_EQ(ch->peer.get(), copy->find("Wheel")->get_component<Holder>());
  EXPECT_EQ(copy->find("Wheel")->get_component<Holder>()->target.get(), &outside);  // outside refs stay
}

struct Timed : Component {
  std::vector<std::string>* log = nullptr;
  void Ping() { log->push_back(fmt::format("ping@{:.2f}", time().time)); }
};

TEST(TimedCalls, RunInGameTimeAndDieWithTheirComponent) {
  std::vector<std::string> log;
  Engine engine;
  engine.registry().add<Timed>("Timed").operation("Ping", &Timed::Ping);
  GameObject& o = engine.create_object("T");
  auto* t = o.add_component<Timed>();
  t->log = &log;
  t->invoke("Ping", 0.5f);
  // Stays pending while the first call fires, so that there is something left to cancel further
  // down.
  t->invoke("Ping", 2.f);
  engine.run_frames(30);  // 0.5 s
  ASSERT_EQ(log.size(), 1u);
  engine.time().time_scale = 0;
  engine.run_frames(300);
  EXPECT_EQ(log.size(), 1u);  // game time holds
  engine.time().time_scale = 1;
  // Drops the call due at 2 s. The 120 frames after it bring game time to about 2.5 s, well past
  // that moment, so a call that survived would show in the log.
  t->cancel_invoke("Ping");
  engine.run_frames(120);
  EXPECT_EQ(log.size(), 1u);
  t->invoke_repeating("Ping", 0.1f, 0.1f);
  // 31 frames are about 0.52 s, enough for calls at 0.1, 0.2, 0.3, 0.4 and 0.5 s: five more on top
  // of the first one make 6. The odd frame keeps the fifth call clear of rounding.
  engine.run_frames(31);
  EXPECT_EQ(log.size(), 6u);
  // The next repeat is about five frames away, so the destruction at the end of the coming frame
  // gets in first.
  engine.destroy(&o);
  engine.run_frames(60);
  EXPECT_EQ(log.size(), 6u);
}

struct Waiter : Component {
  std::vector<std::string> seen;
  Sequence GameTime() {
    co_await wait_seconds(1);
    seen.push_back("game");
  }
  Sequence RealTime() {
    co_await wait_seconds_realtime(1);
    seen.push_back("real");
  }
  // Waits for a frame and then for a whole inner sequence, so "after-nested" can only be written
  // once "game" is there.
  Sequence Nested() {
    co_await next_frame();
    co_await GameTime();
    seen.push_back("after-nested");
  }
};

TEST(Sequences, GameTimeWaitsHoldAtTimeScaleZeroButRealTimeOnesDoNot) {
  Engine engine;
  auto& o = engine.create_object("W");
  auto* w = o.add_component<Waiter>();
  w->start_sequence(w->GameTime());
  w->start_sequence(w->RealTime());
  engine.time().time_scale = 0;
  // 90 frames are 1.5 s of real time and none of game time, so only the real-time wait of 1 s runs
  // out.
  engine.run_frames(90);
  EXPECT_EQ(w->seen, std::vector<std::string>{"real"});
  engine.time().time_scale = 1;
  engine.run_frames(61);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"real", "game"}));
}

TEST(Sequences, NestedSequenceAndStopOnDeactivation) {
  Engine engine;
  auto& o = engine.create_object("W");
  auto* w = o.add_component<Waiter>();
  w->start_sequence(w->Nested());
  // One frame for next_frame and about 60 for the inner second, with a few to spare.
  engine.run_frames(70);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"game", "after-nested"}));
  w->seen.clear();
  w->start_sequence(w->GameTime());
  o.set_active(false);
  o.set_active(true);
  // Twice the length of the wait: a sequence that was only paused by the deactivation would have
  // written "game" by now.
  engine.run_frames(120);
  EXPECT_TRUE(w->seen.empty());  // deactivation ended the sequence
  EXPECT_EQ(engine.scheduler().sequence_count(), 0u);
}

TEST(Scenes, AsyncAdditiveLoadsAndSurvivingObjects) {
  Engine engine;
  int built = 0;
  engine.scenes().set_build_list({"A", "B", "Overlay"});
  // The builders run long after this loop, so they capture name by value.
  for (const char* name : {"A", "B", "Overlay"})
    engine.scenes().register_scene(name, [&built, name](Scene& s, std::string&) {
      s.create_object(std::string(name) + "Root");
      ++built;
      return true;
    });
  ASSERT_TRUE(engine.scenes().load_scene_now("A"));
  GameObject& keeper = engine.create_object("Keeper");
  // Without this the keeper would go when B replaces A.
  engine.dont_destroy_on_load(keeper);
  Handle<GameObject> a_root(engine.find("ARoot"));
  auto op = engine.scenes().load_scene_async("B");
  // One tick is not enough to finish the load: progress has begun, but the old scene's objects
  // must still be there.
  engine.tick(1.0 / 60);
  EXPECT_FALSE(op->is_done);
  EXPECT_GT(op->progress, 0.f);
  EXPECT_TRUE(a_root);
  engine.run_frames(2);
  EXPECT_TRUE(op->is_done);
  EXPECT_FALSE(a_root);
  EXPECT_EQ(engine.scenes().active_scene()->name(), "B");
  EXPECT_NE(engine.find("Keeper"), nullptr);
  // Additive keeps B and its root in place, unlike the load of B, which removed A.
  engine.scenes().load_scene("Overlay", LoadSceneMode::Additive);
  engine.tick(1.0 / 60);
  EXPECT_NE(engine.find("BRoot"), nullptr);
  EXPECT_NE(engine.find("OverlayRoot"), nullptr);
  auto un = engine.scenes().unload_scene_async("Overlay");
  engine.tick(1.0 / 60);
  EXPECT_TRUE(un->is_done);
  EXPECT_EQ(engine.find("OverlayRoot"), nullptr);
  EXPECT_FALSE(engine.scenes().load_scene("Missing"));
}

TEST(TransformMath, EulerAnglesFollowGameConventions) {
  Engine engine;
  auto& o = engine.create_object("O");
  o.transform().set_euler_angles({0, 90, 0});
  Vec3 f = o.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  o.transform().set_euler_angles({30, 45, 10});
  Vec3 e = o.transform().euler_angles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
  auto& child = engine.create_object("C", &o);
  child.transform().set_local_position({0, 0, 2});
  Vec3 p = child.transform().position();
  // The parent sits at the origin, so its rotation may turn the child's offset but must leave the
  // distance at 2.
  EXPECT_NEAR(glm::length(p), 2, 1e-4);
  o.transform().look_at({0, 0, -5});
  EXPECT_NEAR(o.transform().forward().z, -1, 1e-4);
}

}  // namespace
}  // namespace offroad
