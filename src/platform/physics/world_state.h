#pragma once
// The inside of a PhysicsWorld (physics area only): the Bullet world, the components in it,
// the lists of what changed since the last step, and the helpers the sync
// (world_sync.cpp), contact (contact_events.cpp) and query (world_queries.cpp) code share.
//
// Nothing here looks at every collider each step. Components come onto the change lists
// when they join the world, when a tracked setting is written, and when their object's
// transform (or a parent's) moves or its layer changes (the object's watcher); the sync
// looks at those alone. Static colliders sit asleep in Bullet, whose boxes are refreshed
// only when they are moved.
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace offroad {

// What a Bullet collision object stands for (its user index; the user pointer is the component).
enum ObjectKind : int { kKindNone = 0, kKindCollider = 1, kKindBody = 2 };

struct PhysicsWorld::Impl {
  class ContactEvents;  // contact_events.h
  using Placement = Collider::Placement;
  static bool by_id(const Collider* a, const Collider* b) { return a->id_ < b->id_; }

  // Which side of a possible pair an object is.
  struct Side {
    bool known = false;
    bool moving = false;
    bool trigger = false;
    bool kinematic = false;
    int layer = 0;
    const Rigidbody* body = nullptr;
  };

  struct Filter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->may_touch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  // The physics components of one game object. Its transform tells it of moves (its own
  // or a parent's) and layer changes, and it puts them on the change lists.
  struct ObjectWatch final : TransformWatcher {
    Impl* impl = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    void transform_changed(Transform&) override { queue_all(); }
    void layer_changed(Transform&) override { queue_all(); }
    void hierarchy_changed(Transform&) override {
      for (Collider* c : colliders) c->reattach_ = true;
      queue_all();
    }
    void queue_all() {
      for (Collider* c : colliders) impl->queue(*c);
      for (Rigidbody* b : bodies) impl->queue(*b);
    }
  };

  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  Filter filter;
  uint32_t layer_bits[kLayerCount];
  btEmptyShape empty_shape;

  std::vector<Collider*> colliders;  // by registration number
  std::vector<Rigidbody*> bodies;    // by registration number
  std::vector<btActionInterface*> actions;  // run at the start of every step
  uint32_t next_id = 1;

  // --- What changed since the last sync ---
  std::vector<Collider*> changed_colliders;
  std::vector<Rigidbody*> changed_bodies;
  std::vector<Collider*> data_followers;  // shapes made from another component's data (terrains)
  std::unordered_map<const GameObject*, std::unique_ptr<ObjectWatch>> watches;

  std::unique_ptr<ContactEvents> events;

  // --- Change lists (world_sync.cpp) ---
  void queue(Collider& c) {
    if (c.queued_ || c.world_ != &owner) return;
    c.queued_ = true;
    changed_colliders.push_back(&c);
  }
  void queue(Rigidbody& b) {
    if (b.queued_ || b.world_ != &owner) return;
    b.queued_ = true;
    changed_bodies.push_back(&b);
  }
  ObjectWatch& watch_of(GameObject& object);
  void unwatch(GameObject& object, Collider* c, Rigidbody* b);
  // The colliders at and below an object whose body may be another now.
  void reattach_below(GameObject& object);

  // --- Bookkeeping ---
  static Collider* as_collider(const btCollisionObject* o) {
    return o && o->getUserIndex() == kKindCollider ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
  }
  static Rigidbody* as_body(const btCollisionObject* o) {
    return o && o->getUserIndex() == kKindBody ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
  }
  // The collider behind a point of contact or a hit (child index for a body's compound).
  static Collider* collider_at(const btCollisionObject* o, int index) {
    if (Collider* c = as_collider(o)) return c;
    if (Rigidbody* b = as_body(o)) {
      if (index >= 0 && index < static_cast<int>(b->parts_.size())) return b->parts_[index];
      if (b->parts_.size() == 1) return b->parts_[0];
    }
    return nullptr;
  }
  static Side side_of(const btCollisionObject* o);
  bool layers_collide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return (layer_bits[a] >> b) & 1u;
  }
  bool may_touch(const btCollisionObject* a, const btCollisionObject* b) const;
  static bool in_bullet(const btCollisionObject& o) { return o.getBroadphaseHandle() != nullptr; }
  static void pre_tick(btDynamicsWorld* w, btScalar dt);

  // --- Poses ---
  static btTransform collider_pose(const Collider& c);
  // The body's frame: its object's position and rotation, unscaled.
  static btTransform object_pose(const Rigidbody& b) {
    const Transform& t = b.transform();
    return to_bt(t.position(), t.rotation());
  }
  static btTransform com_offset(const Rigidbody& b) {
    return btTransform(btQuaternion::getIdentity(), to_bt(b.com_local_));
  }
  static btTransform rider_pose(const Collider& c) {
    return object_pose(*c.body_) * to_bt(c.attach_position_, c.attach_rotation_);
  }

  // --- Colliders and bodies in Bullet (world_sync.cpp) ---
  void build_shape(Collider& c);
  void remove_standalone(Collider& c);
  void place_standalone(Collider& c);
  void wake_bodies_near(const btCollisionObject& o);
  Rigidbody* body_for(const Collider& c) const;
  void attach(Collider& c);
  void join_body(Collider& c, Rigidbody& b);
  void leave_body(Collider& c);
  static void attach_relative(Collider& c, const Rigidbody& b);
  static void note_placed_settings(Collider& c) {
    c.built_center_ = c.center;
    c.built_friction_ = c.friction;
    c.built_bounciness_ = c.bounciness;
  }
  static bool placed_settings_differ(const Collider& c) {
    return c.center.get() != c.built_center_ || c.friction.get() != c.built_friction_ ||
           c.bounciness.get() != c.built_bounciness_;
  }
  void rebuild_body(Rigidbody& b);
  uint64_t settings_key(const Rigidbody& b) const;
  void apply_settings(Rigidbody& b);
  void sync_collider(Collider& c);
  void sync_body(Rigidbody& b);
  void note_pose_before_step(Rigidbody& b);
  void sync();
  void write_back();

  // --- Queries (world_queries.cpp) ---
  bool passes(const Collider* c, uint32_t mask, bool hit_triggers) const {
    if (!c) return false;
    if (c->built_trigger_ && !hit_triggers) return false;
    return (mask >> (c->game_object().layer() & 31)) & 1u;
  }
  bool wants_triggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && owner.queries_hit_triggers);
  }
  // Whether any child of an object could pass (for the broadphase test).
  bool object_may_pass(const btCollisionObject* o, uint32_t mask, bool triggers) const;
  // The compound child a ray or sweep hit on a body (-1: none).
  static int child_of(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info);
  struct RayHits;
  bool sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* out, float max_distance,
                   uint32_t mask, bool triggers);
};

}  // namespace offroad
