/*
 * Gives physics tests a ready world, helpers that build boxes, and a recorder for contact events.
 * The fixture registers the component types, then installs the world, before a test body starts. A
 * test points a ContactLog at its own vector, runs the engine, and reads the entries in the order
 * the callbacks came.
 */
#pragma once
// A physics world on a fresh engine, and a component that writes down the contact events
// its object gets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace offroad::test {

struct ContactLog : Component {
  struct Entry {
    std::string kind;   // "enter", "stay", "exit", "collision"
    std::string other;  // the other side's object name
    int64_t step = 0;
  };
  // Not owned. While it is null, events go unrecorded, though last_collision is still filled.
  std::vector<Entry>* log = nullptr;
  // Looked up through the component's own engine, so it also works in tests that build a second
  // one.
  int64_t step() const { return PhysicsWorld::find(engine())->step_count(); }
  void note(const char* kind, const Collider& other) {
    if (log) log->push_back({kind, other.game_object().name(), step()});
  }
  void on_trigger_enter(Collider& other) override { note("enter", other); }
  void on_trigger_stay(Collider& other) override { note("stay", other); }
  void on_trigger_exit(Collider& other) override { note("exit", other); }
  void on_collision_enter(const Collision& c) override {
    last_collision = c;
    note("collision", *c.collider);
  }
  Collision last_collision;

  static int count(const std::vector<Entry>& log, const std::string& kind) {
    int n = 0;
    for (const auto& e : log) n += e.kind == kind;
    return n;
  }
};

struct PhysicsFixture : ::testing::Test {
  Engine engine;
  PhysicsWorld* world = nullptr;
  PhysicsFixture() {
    register_physics_components(engine.registry());
    world = &PhysicsWorld::install(engine);
  }
  GameObject& box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                  GameObject* parent = nullptr) {
    GameObject& o = engine.create_object(name, parent);
    // Set after parenting, so position is in world space, not relative to the parent.
    o.transform().set_position(position);
    auto* c = o.add_component<BoxCollider>();
    c->size = size;
    c->is_trigger = trigger;
    return o;
  }
  GameObject& dynamic_box(const std::string& name, const Vec3& position, const Vec3& size, float mass = 1) {
    GameObject& o = box(name, position, size);
    o.add_component<Rigidbody>()->mass = mass;
    return o;
  }
};

}  // namespace offroad::test
