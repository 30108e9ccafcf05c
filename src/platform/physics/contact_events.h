#pragma once
// Which colliders touch after each step, and the events that follow (physics area only):
// trigger exits, enters and stays (one stay per step while overlapping) and collision
// enters, sent to the enabled components of both objects and of each collider's body
// object when that is another object.
//
// The touching pairs come from Bullet's contact manifolds, which exist only where its
// broadphase paired a moving thing with something (two static things are never paired),
// plus a sweep of each fast awake body for triggers it crossed within the step. Nothing
// here walks every trigger: the cost follows what moves and what touches.
#include <cstdint>
#include <vector>

#include "platform/physics/world_state.h"

namespace offroad {

class PhysicsWorld::Impl::ContactEvents {
 public:
  explicit ContactEvents(Impl& world) : world_(world) {}

  // After a step: this step's pairs against the last step's, and their events.
  void dispatch();
  // A collider leaves the world: the pairs it was in end now (exits for its triggers,
  // after the events being sent when that happens during dispatch).
  void end_pairs_of(uint32_t collider_id, bool notify = true);
  // Objects of this scene hear nothing more (it is being unloaded); null: none.
  void set_unloading(Scene* scene) { unloading_ = scene; }

 private:
  enum class Event { Enter, Stay, Exit };

  // One touching pair of colliders; `a` has the lower registration number.
  struct Pair {
    uint64_t key = 0;
    Handle<Collider> a, b;
    uint32_t id_a = 0, id_b = 0;
    bool trigger = false;
    bool fresh = false;      // began this step
    bool delivered = false;  // its enter went out
    bool dead = false;       // ended by a removal
    const btCollisionObject* object_a = nullptr;
    const btCollisionObject* object_b = nullptr;
    bool operator<(const Pair& o) const { return key < o.key; }
  };

  void add_pair(Collider* x, Collider* y, bool trigger, const btCollisionObject* ox, const btCollisionObject* oy);
  void gather_contacts();
  void sweep_fast_bodies();
  void deliver(Collider& self, Collider& other, Event kind);
  void deliver_pair(const Pair& p, Event kind);
  Collision make_collision(const Pair& p, bool for_a);
  void deliver_collision(const Pair& p);
  void flush_deferred();
  bool in_unloading_scene(const Collider& c) const { return unloading_ && &c.game_object().scene() == unloading_; }

  Impl& world_;
  std::vector<Pair> live_;     // pairs touching after the last step, by key
  std::vector<Pair> scratch_;  // this step's pairs while they are gathered
  std::vector<Pair> ended_;
  std::vector<Pair> deferred_exits_;
  std::vector<Collider*> sweep_hits_;
  bool dispatching_ = false;
  Scene* unloading_ = nullptr;
};

}  // namespace offroad
