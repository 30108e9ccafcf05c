#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/ray_refine.h"
#include "platform/physics/rigidbody.h"

namespace offroad {

namespace {

// What a Bullet collision object stands for (its user index; the user pointer is the component).
enum ObjectKind : int { kKindNone = 0, kKindCollider = 1, kKindBody = 2 };

constexpr float kQueryFar = 1e5f;           // "infinite" queries stop here
constexpr float kTouchDistance = 0.0f;      // trigger overlap: the shapes meet
constexpr float kContactDistance = 0.005f;  // collision: within the solver's slop

float query_length(float max_distance) {
  return std::isfinite(max_distance) ? std::max(0.f, max_distance) : kQueryFar;
}

Vec3 safe_direction(const Vec3& d) {
  float len = glm::length(d);
  return len > 1e-12f ? d / len : Vec3(0, 0, 1);
}

// Receivers of an event: enabled components of active objects.
template <class F>
void for_each_receiver(GameObject& object, F&& call) {
  Handle<GameObject> keep(&object);
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (!keep || !object.active_in_hierarchy()) return;
    Component* c = object.components()[i].get();
    if (!c->is_active_and_enabled()) continue;
    try {
      call(*c);
    } catch (const std::exception& e) {
      log_exception(e, c);
    }
  }
}

}  // namespace

// --- The world's state -----------------------------------------------------------------

struct PhysicsWorld::Impl {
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

  explicit Impl(PhysicsWorld& o) : owner(o) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static objects are asleep; their boxes are refreshed when something moves them.
    world->setForceUpdateAllAabbs(false);
    filter.impl = this;
    world->getPairCache()->setOverlapFilterCallback(&filter);
    world->setInternalTickCallback(&Impl::pre_tick, this, true);
    for (uint32_t& bits : layer_bits) bits = ~0u;
  }

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  Filter filter;
  uint32_t layer_bits[kLayerCount];
  btEmptyShape empty_shape;

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<btActionInterface*> actions;  // run at the start of every step
  uint32_t next_id = 1;
  bool attachments_dirty = true;

  std::vector<Pair> live;     // pairs touching after the last step
  std::vector<Pair> scratch;  // this step's pairs while they are gathered
  std::vector<Pair> ended;
  std::vector<Pair> deferred_exits;
  bool dispatching = false;
  Scene* unloading = nullptr;
  std::vector<Collider*> sweep_hits;

  // --- Object bookkeeping ---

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

  Side side_of(const btCollisionObject* o) const {
    Side s;
    if (const Collider* c = as_collider(o)) {
      s.known = true;
      s.moving = c->body_ != nullptr;
      s.trigger = c->built_trigger_;
      s.kinematic = c->body_ && c->body_->kinematic_in_world_;
      s.layer = c->built_layer_;
      s.body = c->body_;
    } else if (const Rigidbody* b = as_body(o)) {
      s.known = true;
      s.moving = true;
      s.kinematic = b->kinematic_in_world_;
      s.layer = b->layer_;
      s.body = b;
    }
    return s;
  }

  bool layers_collide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return (layer_bits[a] >> b) & 1u;
  }

  bool may_touch(const btCollisionObject* a, const btCollisionObject* b) const {
    Side sa = side_of(a), sb = side_of(b);
    if (!sa.known || !sb.known) return true;
    if (!sa.moving && !sb.moving) return false;       // two static things never meet
    if (sa.body && sa.body == sb.body) return false;  // a body's own trigger
    if (!sa.trigger && !sb.trigger) {
      // Kinematic bodies do not collide with static or other kinematic things.
      bool a_fixed = !sa.moving || sa.kinematic, b_fixed = !sb.moving || sb.kinematic;
      if (a_fixed && b_fixed) return false;
    }
    return layers_collide(sa.layer, sb.layer);
  }

  static bool in_bullet(const btCollisionObject& o) { return o.getBroadphaseHandle() != nullptr; }

  // Actions push the bodies before gravity, contacts and integration of the step, so that
  // what they do shows in the velocities the step ends with.
  static void pre_tick(btDynamicsWorld* w, btScalar dt) {
    auto* self = static_cast<Impl*>(w->getWorldUserInfo());
    for (size_t i = 0; i < self->actions.size(); ++i) self->actions[i]->updateAction(w, dt);
  }

  // --- Poses ---

  // The world pose of a collider's shape (its object's pose with the shape origin applied).
  static btTransform collider_pose(const Collider& c) {
    const Transform& t = c.transform();
    if (c.world_aligned()) return btTransform(btQuaternion::getIdentity(), to_bt(t.position() + c.shape_origin()));
    Quat r = t.rotation();
    Vec3 p = t.transform_point(c.shape_origin());
    return to_bt(p, r);
  }
  // The body's frame: its object's position and rotation, unscaled.
  static btTransform object_pose(const Rigidbody& b) {
    const Transform& t = b.transform();
    return to_bt(t.position(), t.rotation());
  }
  static btTransform com_offset(const Rigidbody& b) { return btTransform(btQuaternion::getIdentity(), to_bt(b.com_local_)); }

  // --- Colliders ---

  void build_shape(Collider& c) {
    c.built_scale_ = c.world_aligned() ? Vec3(1) : glm::abs(c.transform().lossy_scale());
    c.shape_ = c.make_shape(c.built_scale_);
    c.built_key_ = c.shape_key();
    c.needs_shape_ = false;
    c.sweep_size_ = 0;
    if (c.shape_) {
      btVector3 lo, hi;
      c.shape_->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = (hi - lo) * 0.5f;
      c.sweep_size_ = std::max(0.f, std::min(ext.x(), std::min(ext.y(), ext.z())));
      c.shape_->setUserPointer(&c);
    }
  }

  void remove_standalone(Collider& c) {
    if (c.object_ && in_bullet(*c.object_)) world->removeCollisionObject(c.object_.get());
  }

  // Puts a static collider or a body's trigger into the world as its own object.
  void place_standalone(Collider& c) {
    remove_standalone(c);
    if (c.needs_shape_ || !c.shape_) build_shape(c);
    c.child_index_ = -1;
    c.built_layer_ = c.game_object().layer();
    c.built_trigger_ = c.is_trigger;
    if (!c.shape_) return;
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setUserIndex(kKindCollider);
    o.setUserPointer(&c);
    o.setCollisionShape(c.shape_.get());
    int flags = 0;
    if (c.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setFriction(c.friction);
    o.setRestitution(c.bounciness);
    if (c.body_) {
      btTransform rel = to_bt(c.attach_position_, c.attach_rotation_);
      o.setWorldTransform(object_pose(*c.body_) * rel);
    } else {
      o.setWorldTransform(collider_pose(c));
    }
    o.setInterpolationWorldTransform(o.getWorldTransform());
    world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Static things sleep (no box refresh each step); a body's triggers follow it.
    o.forceActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (c.body_)
      c.seen_version_ = c.transform().world_version() - c.body_->transform().world_version();
    else
      c.seen_version_ = c.transform().world_version();
    if (!c.body_) wake_bodies_near(o);
  }

  // Bodies asleep where a static collider appears or moves would not notice it otherwise.
  void wake_bodies_near(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    struct Waker : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject() && !rb->isActive()) rb->activate(true);
        return true;
      }
    } waker;
    broadphase->aabbTest(lo, hi, waker);
  }

  // Which in-world rigid body a collider belongs to: the nearest up its hierarchy.
  Rigidbody* body_for(const Collider& c) const {
    for (GameObject* o = &c.game_object(); o; o = o->parent())
      for (const auto& comp : o->components())
        if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->world_ == &owner) return b;
    return nullptr;
  }

  void resolve_attachments() {
    attachments_dirty = false;
    using Placement = Collider::Placement;
    for (Collider* c : colliders) {
      Rigidbody* body = body_for(*c);
      Placement want = body && !c->is_trigger ? Placement::Part : Placement::Standalone;
      if (c->placement_ == want && c->body_ == body && c->built_trigger_ == c->is_trigger) continue;
      // Leaves its old place (a body's compound is rebuilt below, before any shape goes).
      if (c->placement_ == Placement::Part && c->body_) c->body_->dirty_ = true;
      if (c->placement_ == Placement::Standalone) remove_standalone(*c);
      c->body_ = body;
      c->built_trigger_ = c->is_trigger;
      c->child_index_ = -1;
      c->placement_ = want;
      if (want == Placement::Part) {
        body->dirty_ = true;
      } else {
        if (body) attach_relative(*c, *body);
        place_standalone(*c);
      }
    }
    for (Rigidbody* b : bodies) {
      std::vector<Collider*> parts;
      for (Collider* c : colliders)
        if (c->body_ == b && c->placement_ == Placement::Part) parts.push_back(c);
      if (parts != b->parts_) b->dirty_ = true;
      if (b->dirty_) rebuild_body(*b, std::move(parts));
    }
  }

  // The collider's pose in its body's frame.
  static void attach_relative(Collider& c, const Rigidbody& b) {
    btTransform rel = object_pose(b).inverse() * collider_pose(c);
    c.attach_position_ = to_vec3(rel.getOrigin());
    c.attach_rotation_ = to_quat(rel.getRotation());
    c.seen_version_ = c.transform().world_version() - b.transform().world_version();
  }

  // --- Bodies ---

  void rebuild_body(Rigidbody& b, std::vector<Collider*> parts) {
    btCompoundShape& cs = *b.compound_;
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    b.parts_.clear();
    b.dirty_ = false;
    Vec3 weighted(0);
    float volume = 0;
    for (Collider* c : parts) {
      if (c->needs_shape_ || !c->shape_) build_shape(*c);
      c->child_index_ = -1;
      c->built_layer_ = c->game_object().layer();
      if (!c->shape_) continue;
      if (c->concave() && !b.is_kinematic)
        log_warning(fmt::format("{} on {} is a concave shape on a moving body; it will not collide with terrain "
                                "or meshes (make it convex)", c->type_name(), c->game_object().name()), c);
      attach_relative(*c, b);
      b.parts_.push_back(c);
      btVector3 lo, hi;
      c->shape_->getAabb(to_bt(c->attach_position_, c->attach_rotation_), lo, hi);
      btVector3 e = hi - lo;
      float v = std::max(1e-6f, e.x() * e.y() * e.z());
      weighted += to_vec3((lo + hi) * 0.5f) * v;
      volume += v;
    }
    Vec3 old_com = b.com_local_;
    if (b.automatic_center_of_mass)
      b.com_local_ = volume > 0 ? weighted / volume : Vec3(0);
    else
      b.com_local_ = b.center_of_mass * b.transform().lossy_scale();
    for (size_t i = 0; i < b.parts_.size(); ++i) {
      Collider& c = *b.parts_[i];
      btTransform child = to_bt(c.attach_position_ - b.com_local_, c.attach_rotation_);
      cs.addChildShape(child, c.shape_.get());
      c.child_index_ = static_cast<int>(i);
    }
    cs.recalculateLocalAabb();
    btRigidBody& rb = *b.body_;
    // A body without colliders still moves; it gets a shape with no extent.
    btCollisionShape* shape = b.parts_.empty() ? static_cast<btCollisionShape*>(&empty_shape) : &cs;
    if (rb.getCollisionShape() != shape) {
      if (b.in_bullet_) {
        world->removeRigidBody(&rb);
        b.in_bullet_ = false;
      }
      rb.setCollisionShape(shape);
    }
    if (old_com != b.com_local_) {
      // Keep the object where it is while its centre of mass moves.
      btTransform t = rb.getWorldTransform() * btTransform(btQuaternion::getIdentity(), to_bt(-old_com)) * com_offset(b);
      rb.setWorldTransform(t);
      rb.setInterpolationWorldTransform(t);
    }
    apply_settings(b);
    if (b.in_bullet_) world->updateSingleAabb(&rb);
  }

  uint64_t settings_key(const Rigidbody& b) const {
    uint64_t k = 7;
    auto mix = [&k](float v) { k = k * 1000003u ^ std::bit_cast<uint32_t>(v); };
    mix(b.mass);
    mix(b.drag);
    mix(b.angular_drag);
    mix(b.use_gravity ? 1.f : 0.f);
    mix(b.is_kinematic ? 1.f : 0.f);
    mix(static_cast<float>(b.constraints));
    mix(b.automatic_center_of_mass ? 1.f : 0.f);
    mix(b.center_of_mass.x);
    mix(b.center_of_mass.y);
    mix(b.center_of_mass.z);
    mix(b.continuous_collision ? 1.f : 0.f);
    mix(b.max_angular_velocity);
    mix(b.sleep_threshold);
    mix(static_cast<float>(b.game_object().layer()));
    return k;
  }

  static float damping(float drag, float dt) {
    // A drag of d slows by (1 - d dt) each step; Bullet wants the share lost per second.
    if (drag <= 0) return 0;
    float per_step = 1 - drag * dt;
    if (per_step <= 0) return 1;
    return std::clamp(1 - std::pow(per_step, 1 / dt), 0.f, 1.f);
  }

  void apply_settings(Rigidbody& b) {
    btRigidBody& rb = *b.body_;
    bool kinematic = b.is_kinematic;
    if (kinematic != b.kinematic_in_world_ && b.in_bullet_) {
      world->removeRigidBody(&rb);
      b.in_bullet_ = false;
    }
    b.kinematic_in_world_ = kinematic;
    b.layer_ = b.game_object().layer();
    float mass = kinematic ? 0.f : std::max(b.mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
      if (b.compound_->getNumChildShapes() > 0) {
        b.compound_->calculateLocalInertia(mass, inertia);
      } else {
        float r = 0.5f;
        inertia.setValue(0.4f * mass * r * r, 0.4f * mass * r * r, 0.4f * mass * r * r);
      }
    }
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
    float dt = owner.engine_.time().fixed_delta_time > 0 ? owner.engine_.time().fixed_delta_time : 0.02f;
    rb.setDamping(damping(b.drag, dt), damping(b.angular_drag, dt));
    int c = b.constraints;
    rb.setLinearFactor(btVector3(c & kFreezePositionX ? 0.f : 1.f, c & kFreezePositionY ? 0.f : 1.f,
                                 c & kFreezePositionZ ? 0.f : 1.f));
    rb.setAngularFactor(btVector3(c & kFreezeRotationX ? 0.f : 1.f, c & kFreezeRotationY ? 0.f : 1.f,
                                  c & kFreezeRotationZ ? 0.f : 1.f));
    rb.setSleepingThresholds(std::max(0.f, b.sleep_threshold), std::max(0.f, b.sleep_threshold));
    if (!b.parts_.empty()) {
      rb.setFriction(b.parts_.front()->friction);
      rb.setRestitution(b.parts_.front()->bounciness);
    }
    if (b.continuous_collision && !kinematic) {
      btVector3 lo, hi;
      b.compound_->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 e = (hi - lo) * 0.5f;
      float smallest = b.parts_.empty() ? 0.25f : std::max(0.02f, std::min(e.x(), std::min(e.y(), e.z())));
      rb.setCcdMotionThreshold(smallest * 0.5f);
      rb.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
      rb.setCcdMotionThreshold(0);
      rb.setCcdSweptSphereRadius(0);
    }
    if (!b.in_bullet_) {
      world->addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      b.in_bullet_ = true;
    }
    if (kinematic) {
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
      rb.forceActivationState(ACTIVE_TAG);
    }
    // Gravity last: adding the body sets the world's gravity on it.
    if (b.use_gravity) {
      rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(world->getGravity());
    } else {
      rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0, 0, 0));
    }
    b.settings_key_ = settings_key(b);
  }

  void sync_bodies() {
    for (Rigidbody* bp : bodies) {
      Rigidbody& b = *bp;
      btRigidBody& rb = *b.body_;
      if (settings_key(b) != b.settings_key_) b.dirty_ = true;  // the rebuild applies the settings
      if (b.dirty_) rebuild_body(b, b.parts_);
      uint64_t v = b.transform().world_version();
      if (v != b.seen_version_) {
        btTransform t = object_pose(b) * com_offset(b);
        if (b.seen_version_ != ~0ull) ++b.teleports_;
        b.seen_version_ = v;
        rb.setWorldTransform(t);
        if (!b.kinematic_in_world_) {
          rb.setInterpolationWorldTransform(t);
          rb.activate(true);
        }
        world->updateSingleAabb(&rb);
        // Its triggers and parts come along.
        for (Collider* c : colliders)
          if (c->body_ == &b && c->object_ && in_bullet(*c->object_)) {
            c->object_->setWorldTransform(object_pose(b) * to_bt(c->attach_position_, c->attach_rotation_));
            world->updateSingleAabb(c->object_.get());
          }
      }
      if (b.has_move_target_) {
        b.has_move_target_ = false;
        rb.setWorldTransform(to_bt(b.move_position_, b.move_rotation_) * com_offset(b));
        b.transform().set_position(b.move_position_);
        b.transform().set_rotation(b.move_rotation_);
        b.seen_version_ = b.transform().world_version();
        if (!b.kinematic_in_world_) {
          rb.setInterpolationWorldTransform(rb.getWorldTransform());
          rb.activate(true);
        }
      }
      if (b.pending_.has_velocity || b.pending_.has_angular) {
        if (b.pending_.has_velocity) rb.setLinearVelocity(to_bt(b.pending_.velocity));
        if (b.pending_.has_angular) rb.setAngularVelocity(to_bt(b.pending_.angular));
        b.pending_ = {};
        rb.activate(true);
      }
      if (!b.kinematic_in_world_) {
        float w = rb.getAngularVelocity().length();
        float limit = std::max(0.f, b.max_angular_velocity);
        if (w > limit && w > 0) rb.setAngularVelocity(rb.getAngularVelocity() * (limit / w));
      }
      const btTransform& now = rb.getWorldTransform();
      b.previous_position_ = to_vec3(now.getOrigin());
      b.previous_rotation_ = to_quat(now.getRotation());
      b.previous_velocity_ = to_vec3(rb.getLinearVelocity());
      b.previous_angular_ = to_vec3(rb.getAngularVelocity());
    }
  }

  // Notices what game code changed since the last step: shapes, layers, trigger flags and
  // moved static colliders. Every collider every step, so kept lean.
  void sync_colliders() {
    for (Collider* cp : colliders) {
      Collider& c = *cp;
      if (c.is_trigger != c.built_trigger_ || c.placement_ == Collider::Placement::None) {
        attachments_dirty = true;
        continue;
      }
      const int layer = c.game_object().layer();
      const uint64_t key = c.shape_key();
      if (c.placement_ == Collider::Placement::Part) {
        uint64_t rel = c.transform().world_version() - c.body_->transform().world_version();
        if (rel != c.seen_version_ || key != c.built_key_ || layer != c.built_layer_) {
          if (key != c.built_key_ || glm::abs(c.transform().lossy_scale()) != c.built_scale_) {
            c.shape_.reset();
            c.needs_shape_ = true;
          }
          c.body_->dirty_ = true;
        }
        continue;
      }
      if (c.body_) {
        // A body's trigger: it follows the body; game code may still move it on the body.
        uint64_t rel = c.transform().world_version() - c.body_->transform().world_version();
        if (key != c.built_key_ || layer != c.built_layer_ || glm::abs(c.transform().lossy_scale()) != c.built_scale_) {
          c.shape_.reset();
          c.needs_shape_ = true;
          attach_relative(c, *c.body_);
          place_standalone(c);
        } else if (rel != c.seen_version_ && c.object_ && in_bullet(*c.object_)) {
          attach_relative(c, *c.body_);
          c.object_->setWorldTransform(object_pose(*c.body_) * to_bt(c.attach_position_, c.attach_rotation_));
          world->updateSingleAabb(c.object_.get());
        }
        continue;
      }
      const uint64_t v = c.transform().world_version();
      if (v == c.seen_version_ && key == c.built_key_ && layer == c.built_layer_) continue;  // the usual case
      const bool moved = v != c.seen_version_;
      const bool reshape =
          key != c.built_key_ || (moved && !c.world_aligned() && glm::abs(c.transform().lossy_scale()) != c.built_scale_);
      if (reshape) {
        remove_standalone(c);
        c.shape_.reset();
        c.needs_shape_ = true;
        place_standalone(c);
      } else if (layer != c.built_layer_) {
        place_standalone(c);
      } else if (c.object_ && in_bullet(*c.object_)) {
        c.object_->setWorldTransform(collider_pose(c));
        c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
        world->updateSingleAabb(c.object_.get());
        wake_bodies_near(*c.object_);
      }
      c.seen_version_ = v;
    }
  }

  void sync() {
    sync_colliders();
    if (attachments_dirty) resolve_attachments();
    for (Rigidbody* b : bodies)
      if (b->dirty_) rebuild_body(*b, b->parts_);
    sync_bodies();
  }

  // After a step: dynamic bodies move their objects; their triggers follow.
  void write_back() {
    for (Rigidbody* bp : bodies) {
      Rigidbody& b = *bp;
      if (b.kinematic_in_world_) continue;
      btRigidBody& rb = *b.body_;
      if (!rb.isActive()) continue;
      btTransform pose = rb.getWorldTransform() * btTransform(btQuaternion::getIdentity(), to_bt(-b.com_local_));
      Transform& t = b.transform();
      t.set_position(to_vec3(pose.getOrigin()));
      t.set_rotation(to_quat(pose.getRotation()));
      b.seen_version_ = t.world_version();
    }
    for (Collider* c : colliders)
      if (c->body_ && c->object_ && in_bullet(*c->object_)) {
        btTransform pose = object_pose(*c->body_) * to_bt(c->attach_position_, c->attach_rotation_);
        c->object_->setWorldTransform(pose);
        c->object_->setInterpolationWorldTransform(pose);
      }
  }

  // --- Contacts and events ---

  static uint64_t pair_key(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

  void add_pair(Collider* x, Collider* y, bool trigger, const btCollisionObject* ox, const btCollisionObject* oy) {
    if (!x || !y || x == y || x->world_ != &owner || y->world_ != &owner) return;
    if (x->id_ > y->id_) {
      std::swap(x, y);
      std::swap(ox, oy);
    }
    Pair p;
    p.key = pair_key(x->id_, y->id_);
    p.a = Handle<Collider>(x);
    p.b = Handle<Collider>(y);
    p.id_a = x->id_;
    p.id_b = y->id_;
    p.trigger = trigger;
    p.object_a = ox;
    p.object_b = oy;
    scratch.push_back(p);
  }

  void gather_contacts() {
    scratch.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int n = m->getNumContacts();
      if (n == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      Side s0 = side_of(o0), s1 = side_of(o1);
      if (!s0.known || !s1.known) continue;
      bool trigger = s0.trigger || s1.trigger;
      float limit = trigger ? kTouchDistance : kContactDistance;
      for (int k = 0; k < n; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() > limit) continue;
        add_pair(collider_at(o0, pt.m_index0), collider_at(o1, pt.m_index1), trigger, o0, o1);
      }
    }
    sweep_fast_bodies();
    std::stable_sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  scratch.end());
  }

  // Fast bodies can cross a thin trigger within one step: sweep their parts from where
  // they were to where they are and count every trigger on the way as touched.
  void sweep_fast_bodies() {
    for (Rigidbody* bp : bodies) {
      Rigidbody& b = *bp;
      if (b.kinematic_in_world_ || b.parts_.empty()) continue;
      btRigidBody& rb = *b.body_;
      if (!rb.isActive()) continue;
      btTransform before = to_bt(b.previous_position_, b.previous_rotation_);
      const btTransform& after = rb.getWorldTransform();
      float moved = (after.getOrigin() - before.getOrigin()).length();
      for (Collider* c : b.parts_) {
        if (!c->shape_ || !c->shape_->isConvex() || moved <= c->sweep_size_) continue;
        btTransform local = b.compound_->getChildTransform(c->child_index_);
        struct Sweep : btCollisionWorld::ConvexResultCallback {
          const Impl* impl = nullptr;
          const Rigidbody* self = nullptr;
          int layer = 0;
          std::vector<Collider*>* hits = nullptr;
          bool needsCollision(btBroadphaseProxy* proxy) const override {
            Collider* t = as_collider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return t && t->built_trigger_ && t->body_ != self && impl->layers_collide(layer, t->built_layer_);
          }
          btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            if (Collider* t = as_collider(r.m_hitCollisionObject)) hits->push_back(t);
            return m_closestHitFraction;  // keep going: every trigger on the way counts
          }
        } sweep;
        sweep.impl = this;
        sweep.self = &b;
        sweep.layer = b.layer_;
        sweep_hits.clear();
        sweep.hits = &sweep_hits;
        world->convexSweepTest(static_cast<const btConvexShape*>(c->shape_.get()), before * local, after * local, sweep, 0);
        for (Collider* t : sweep_hits) add_pair(c, t, true, &rb, t->object_.get());
      }
    }
  }

  void deliver(Collider& self, Collider& other, Event kind) {
    auto send = [&](GameObject& object) {
      for_each_receiver(object, [&](Component& comp) {
        switch (kind) {
          case Event::Enter: comp.on_trigger_enter(other); break;
          case Event::Stay: comp.on_trigger_stay(other); break;
          case Event::Exit: comp.on_trigger_exit(other); break;
        }
      });
    };
    GameObject& own = self.game_object();
    Handle<Collider> keep_self(&self), keep_other(&other);
    send(own);
    if (!keep_self || !keep_other) return;
    if (Rigidbody* b = self.body_; b && &b->game_object() != &own) send(b->game_object());
  }

  bool in_unloading_scene(const Collider& c) const { return unloading && &c.game_object().scene() == unloading; }

  void deliver_pair(const Pair& p, Event kind) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) return;
    if (kind != Event::Exit && (a->id_ != p.id_a || b->id_ != p.id_b)) return;
    if (!in_unloading_scene(*a)) deliver(*a, *b, kind);
    // The second side hears of it too, even when the first side's hook has just switched
    // a collider off (its exit follows).
    a = p.a.get();
    b = p.b.get();
    if (!a || !b) return;
    if (kind == Event::Stay && (a->id_ != p.id_a || b->id_ != p.id_b)) return;
    if (!in_unloading_scene(*b)) deliver(*b, *a, kind);
  }

  Collision make_collision(const Pair& p, bool for_a) {
    Collision col;
    Collider* self = for_a ? p.a.get() : p.b.get();
    Collider* other = for_a ? p.b.get() : p.a.get();
    col.this_collider = self;
    col.collider = other;
    col.rigidbody = other->body_;
    col.game_object = other->body_ ? &other->body_->game_object() : &other->game_object();
    const btCollisionObject* self_object = for_a ? p.object_a : p.object_b;
    btVector3 impulse(0, 0, 0);
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (!((o0 == p.object_a && o1 == p.object_b) || (o0 == p.object_b && o1 == p.object_a))) continue;
      bool self_is_0 = o0 == self_object;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        Collider* c0 = collider_at(o0, pt.m_index0);
        Collider* c1 = collider_at(o1, pt.m_index1);
        if (!((c0 == self && c1 == other) || (c0 == other && c1 == self)) || pt.getDistance() > kContactDistance) continue;
        ContactPoint cp;
        cp.this_collider = self;
        cp.other_collider = other;
        cp.separation = pt.getDistance();
        // Bullet's normal points from body 1 toward body 0.
        btVector3 n = self_is_0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
        cp.normal = to_vec3(n);
        cp.point = to_vec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        impulse += n * pt.getAppliedImpulse();
        col.contacts.push_back(cp);
      }
    }
    col.impulse = to_vec3(impulse);
    Vec3 at = col.contacts.empty() ? self->transform().position() : col.contacts.front().point;
    // The velocities before the step: the solver has already stopped the bodies by now.
    auto velocity_at = [&](const Collider* c) {
      const Rigidbody* b = c->body_;
      if (!b || !b->body_) return Vec3(0);
      Vec3 arm = at - to_vec3(b->body_->getCenterOfMassPosition());
      return b->previous_velocity_ + glm::cross(b->previous_angular_, arm);
    };
    col.relative_velocity = velocity_at(other) - velocity_at(self);
    return col;
  }

  void deliver_collision(const Pair& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b || a->id_ != p.id_a || b->id_ != p.id_b) return;
    Collision for_a = make_collision(p, true);
    Collision for_b = make_collision(p, false);
    auto send = [](Collider& self, const Collision& col) {
      GameObject& own = self.game_object();
      Handle<Collider> keep(&self);
      for_each_receiver(own, [&](Component& comp) { comp.on_collision_enter(col); });
      if (!keep) return;
      if (Rigidbody* body = self.body_; body && &body->game_object() != &own)
        for_each_receiver(body->game_object(), [&](Component& comp) { comp.on_collision_enter(col); });
    };
    if (!in_unloading_scene(*a)) send(*a, for_a);
    a = p.a.get();
    b = p.b.get();
    if (!a || !b || a->id_ != p.id_a || b->id_ != p.id_b) return;
    if (!in_unloading_scene(*b)) send(*b, for_b);
  }

  void dispatch_events() {
    gather_contacts();
    // This step's pairs against the last step's: ended, new and continuing.
    ended.clear();
    size_t i = 0, j = 0;
    for (Pair& p : scratch) p.fresh = true;
    while (i < live.size() || j < scratch.size()) {
      if (j == scratch.size() || (i < live.size() && live[i].key < scratch[j].key)) {
        if (!live[i].dead) ended.push_back(live[i]);
        ++i;
      } else if (i == live.size() || scratch[j].key < live[i].key) {
        ++j;
      } else {
        scratch[j].fresh = live[i].dead;  // a pair that ended by a removal starts again
        ++i;
        ++j;
      }
    }
    live.swap(scratch);
    dispatching = true;
    for (const Pair& p : ended)
      if (p.trigger) deliver_pair(p, Event::Exit);
    for (size_t k = 0; k < live.size(); ++k) {
      if (live[k].dead) continue;
      Pair p = live[k];  // copied: a hook may add pairs' removals to the list
      if (p.fresh) {
        live[k].delivered = true;
        if (p.trigger)
          deliver_pair(p, Event::Enter);
        else
          deliver_collision(p);
      } else if (p.trigger) {
        deliver_pair(p, Event::Stay);
      }
    }
    dispatching = false;
    flush_deferred();
    live.erase(std::remove_if(live.begin(), live.end(), [](const Pair& p) { return p.dead; }), live.end());
    for (Pair& p : live) {
      p.fresh = false;
      p.delivered = false;
      p.object_a = p.object_b = nullptr;
    }
  }

  void flush_deferred() {
    while (!deferred_exits.empty()) {
      std::vector<Pair> exits = std::move(deferred_exits);
      deferred_exits.clear();
      for (const Pair& p : exits) deliver_pair(p, Event::Exit);
    }
  }

  // A collider leaves the world: the pairs it was in end now.
  void end_pairs_of(uint32_t id, bool notify = true) {
    std::vector<Pair> exits;
    for (Pair& p : live) {
      if (p.dead || (p.id_a != id && p.id_b != id)) continue;
      p.dead = true;
      bool was_touching = !p.fresh || p.delivered;
      if (p.trigger && was_touching) exits.push_back(p);
    }
    if (exits.empty() || !notify) return;
    if (dispatching) {
      deferred_exits.insert(deferred_exits.end(), exits.begin(), exits.end());
    } else {
      for (const Pair& p : exits) deliver_pair(p, Event::Exit);
    }
  }

  // --- Queries ---

  bool passes(const Collider* c, uint32_t mask, bool hit_triggers) const {
    if (!c) return false;
    if (c->built_trigger_ && !hit_triggers) return false;
    return (mask >> (c->game_object().layer() & 31)) & 1u;
  }
  bool wants_triggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && owner.queries_hit_triggers);
  }
  // Whether any child of an object could pass (for the broadphase test).
  bool object_may_pass(const btCollisionObject* o, uint32_t mask, bool triggers) const {
    if (const Collider* c = as_collider(o)) return passes(c, mask, triggers);
    if (const Rigidbody* b = as_body(o)) {
      for (const Collider* c : b->parts_)
        if (passes(c, mask, triggers)) return true;
      return false;
    }
    return false;
  }
  static int child_of(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || !as_body(o)) return -1;
    if (info->m_shapePart == -1) return info->m_triangleIndex;
    // A triangle mesh inside a compound: its child index is not reported; take the first concave part.
    const Rigidbody* b = as_body(o);
    for (size_t i = 0; i < b->parts_.size(); ++i)
      if (b->parts_[i]->concave()) return static_cast<int>(i);
    return -1;
  }

  struct RayHits : btCollisionWorld::RayResultCallback {
    const Impl* impl = nullptr;
    uint32_t mask = ~0u;
    bool triggers = true;
    bool all = false;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!impl->object_may_pass(o, mask, triggers)) return false;
      // Single boxes are hit exactly here; Bullet's iterative test drifts on large ones.
      btScalar fraction = 1;
      btVector3 normal;
      bool is_box = false;
      if (ray_hits_box_object(*o, from, to, fraction, normal, is_box))
        const_cast<RayHits*>(this)->add(o, -1, fraction, normal, -1);
      return !is_box;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
      int child = child_of(r.m_collisionObject, r.m_localShapeInfo);
      btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      btScalar fraction = r.m_hitFraction;
      if (!refine_ray_hit(*r.m_collisionObject, child, from, to, fraction, n)) return m_closestHitFraction;
      int triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return add(r.m_collisionObject, child, fraction, n, triangle);
    }
    btScalar add(const btCollisionObject* object, int child, btScalar fraction, btVector3 n, int triangle) {
      Collider* c = collider_at(object, child);
      if (!impl->passes(c, mask, triggers)) return m_closestHitFraction;
      if (!all && fraction > m_closestHitFraction) return m_closestHitFraction;
      RaycastHit hit;
      hit.collider = c;
      if (n.length2() > 0) n.normalize();
      hit.normal = to_vec3(n);
      hit.point = to_vec3(from.lerp(to, fraction));
      hit.distance = (to - from).length() * fraction;
      if (c->concave()) hit.triangle_index = triangle;
      m_collisionObject = object;
      if (all) {
        hits.push_back(hit);
        return m_closestHitFraction;
      }
      m_closestHitFraction = fraction;
      if (hits.empty())
        hits.push_back(hit);
      else
        hits[0] = hit;
      return fraction;
    }
  };

  bool sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* out, float max_distance,
                   uint32_t mask, bool triggers) {
    Vec3 dir = safe_direction(direction);
    float length = query_length(max_distance);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), to_bt(origin));
    btTransform to(btQuaternion::getIdentity(), to_bt(origin + dir * length));
    struct Cast : btCollisionWorld::ConvexResultCallback {
      const Impl* impl = nullptr;
      uint32_t mask = ~0u;
      bool triggers = true;
      RaycastHit hit;
      bool found = false;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl->object_may_pass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
      }
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        int child = child_of(r.m_hitCollisionObject, r.m_localShapeInfo);
        Collider* c = collider_at(r.m_hitCollisionObject, child);
        if (!impl->passes(c, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found = true;
        hit.collider = c;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        hit.normal = to_vec3(n);
        hit.point = to_vec3(r.m_hitPointLocal);
        return r.m_hitFraction;
      }
    } cast;
    cast.impl = this;
    cast.mask = mask;
    cast.triggers = triggers;
    world->convexSweepTest(&sphere, from, to, cast, 0);
    if (!cast.found) return false;
    if (out) {
      *out = cast.hit;
      out->distance = length * cast.m_closestHitFraction;
    }
    return true;
  }
};

// --- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  // Pick up what is already live (a world installed after objects were made).
  engine.visit_objects([this](GameObject& o) {
    if (!o.live() || !o.active_in_hierarchy()) return true;
    for (const auto& c : o.components()) {
      if (!c->is_active_and_enabled()) continue;
      if (auto* b = dynamic_cast<Rigidbody*>(c.get())) add_body(*b);
      if (auto* col = dynamic_cast<Collider*>(c.get())) add_collider(*col);
    }
    return true;
  });
}

PhysicsWorld::~PhysicsWorld() {
  engine_.remove_system(*this);
  Impl& m = *impl_;
  for (Collider* c : m.colliders) {
    m.remove_standalone(*c);
    c->world_ = nullptr;
    c->body_ = nullptr;
    c->id_ = 0;
  }
  for (Rigidbody* b : m.bodies) {
    if (b->in_bullet_) m.world->removeRigidBody(b->body_.get());
    b->in_bullet_ = false;
    b->world_ = nullptr;
  }
  // Whatever Bullet still holds goes with it; the components keep their own objects.
  for (Collider* c : m.colliders) {
    c->object_.reset();
    c->shape_.reset();
  }
  for (Rigidbody* b : m.bodies) {
    b->body_.reset();
    b->compound_.reset();
    b->parts_.clear();
  }
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
  if (PhysicsWorld* existing = find(engine)) return *existing;
  PhysicsWorld& world = engine.services().add(std::make_unique<PhysicsWorld>(engine));
  engine.add_system(world);
  return world;
}

PhysicsWorld* PhysicsWorld::find(Engine& engine) { return engine.services().get<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return to_vec3(impl_->world->getGravity()); }
void PhysicsWorld::set_gravity(const Vec3& g) {
  impl_->world->setGravity(to_bt(g));
  for (Rigidbody* b : impl_->bodies)
    if (!b->use_gravity) b->body_->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  Impl& m = *impl_;
  if (collide) {
    m.layer_bits[a] |= 1u << b;
    m.layer_bits[b] |= 1u << a;
  } else {
    m.layer_bits[a] &= ~(1u << b);
    m.layer_bits[b] &= ~(1u << a);
  }
  // Existing pairs were admitted under the old rule: put everything back in afresh.
  for (Collider* c : m.colliders)
    if (c->object_ && Impl::in_bullet(*c->object_)) m.world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        c->object_->getBroadphaseHandle(), m.dispatcher.get());
  for (Rigidbody* r : m.bodies)
    if (r->in_bullet_) m.world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        r->body_->getBroadphaseHandle(), m.dispatcher.get());
  for (Collider* c : m.colliders)
    if (c->object_ && Impl::in_bullet(*c->object_)) m.place_standalone(*c);
  for (Rigidbody* r : m.bodies)
    if (r->in_bullet_) {
      m.world->removeRigidBody(r->body_.get());
      r->in_bullet_ = false;
      m.apply_settings(*r);
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->layers_collide(a, b); }

void PhysicsWorld::sync() { impl_->sync(); }

void PhysicsWorld::refresh_body(Rigidbody& b) {
  if (b.world_ != this) return;
  if (impl_->settings_key(b) != b.settings_key_ || b.dirty_) impl_->sync();
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float max_distance,
                           uint32_t mask, QueryTriggerInteraction triggers) {
  Impl& m = *impl_;
  m.sync();
  Vec3 dir = safe_direction(direction);
  Impl::RayHits cb;
  cb.impl = &m;
  cb.mask = mask;
  cb.triggers = m.wants_triggers(triggers);
  cb.from = to_bt(origin);
  cb.to = to_bt(origin + dir * query_length(max_distance));
  m.world->rayTest(cb.from, cb.to, cb);
  if (cb.hits.empty()) return false;
  if (hit) *hit = cb.hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                                  uint32_t mask, QueryTriggerInteraction triggers) {
  Impl& m = *impl_;
  m.sync();
  Vec3 dir = safe_direction(direction);
  Impl::RayHits cb;
  cb.impl = &m;
  cb.mask = mask;
  cb.triggers = m.wants_triggers(triggers);
  cb.all = true;
  cb.from = to_bt(origin);
  cb.to = to_bt(origin + dir * query_length(max_distance));
  m.world->rayTest(cb.from, cb.to, cb);
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

bool PhysicsWorld::linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, uint32_t mask,
                            QueryTriggerInteraction triggers) {
  Vec3 d = end - start;
  float len = glm::length(d);
  if (len <= 1e-9f) return false;
  return raycast(start, d / len, hit, len, mask, triggers);
}

bool PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                               float max_distance, uint32_t mask, QueryTriggerInteraction triggers) {
  Impl& m = *impl_;
  m.sync();
  return m.sphere_cast(origin, radius, direction, hit, max_distance, mask, m.wants_triggers(triggers));
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& center, float radius, uint32_t mask,
                                                    QueryTriggerInteraction triggers) {
  Impl& m = *impl_;
  m.sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
  struct Overlap : btCollisionWorld::ContactResultCallback {
    const Impl* impl = nullptr;
    const btCollisionObject* probe = nullptr;
    uint32_t mask = ~0u;
    bool triggers = true;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl->object_may_pass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0) return 0;
      bool probe_first = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probe_first ? w1 : w0;
      int index = probe_first ? i1 : i0;
      // Inside a compound the wrapper is the child's; its index is the child's index.
      Collider* c = Impl::collider_at(other->getCollisionObject(), index);
      if (impl->passes(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return 0;
    }
  } overlap;
  overlap.impl = &m;
  overlap.probe = &probe;
  overlap.mask = mask;
  overlap.triggers = m.wants_triggers(triggers);
  m.world->contactTest(&probe, overlap);
  std::sort(overlap.found.begin(), overlap.found.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
  return overlap.found;
}

void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  m.sync();
  if (dt > 0) m.world->stepSimulation(dt, 0);
  ++step_count_;
  m.write_back();
  m.dispatch_events();
}

void PhysicsWorld::fixed_step(Engine& engine) { step(engine.time().fixed_delta_time); }

void PhysicsWorld::scene_unloading(Engine&, Scene& scene) { impl_->unloading = &scene; }

void PhysicsWorld::end_frame(Engine&) { impl_->unloading = nullptr; }

btDiscreteDynamicsWorld& PhysicsWorld::bullet_world() { return *impl_->world; }
void PhysicsWorld::add_action(btActionInterface& action) {
  auto& list = impl_->actions;
  if (std::find(list.begin(), list.end(), &action) == list.end()) list.push_back(&action);
}
void PhysicsWorld::remove_action(btActionInterface& action) {
  auto& list = impl_->actions;
  list.erase(std::remove(list.begin(), list.end(), &action), list.end());
}

Collider* PhysicsWorld::collider_of(const void* bullet_object, int child_index) const {
  return Impl::collider_at(static_cast<const btCollisionObject*>(bullet_object), child_index);
}

Rigidbody* PhysicsWorld::rigidbody_of(const void* bullet_object) const {
  auto* o = static_cast<const btCollisionObject*>(bullet_object);
  if (Rigidbody* b = Impl::as_body(o)) return b;
  if (Collider* c = Impl::as_collider(o)) return c->body_;
  return nullptr;
}

std::vector<Collider*> PhysicsWorld::colliders() const { return impl_->colliders; }

namespace {
// The Bullet object and pose a collider's shape is at (its own object, or its body's compound child).
bool shape_pose(const Collider& c, const btCollisionShape* shape, const btCollisionObject* own, const Rigidbody* body,
                int child, btTransform& pose) {
  if (!shape) return false;
  if (own && own->getBroadphaseHandle()) {
    pose = own->getWorldTransform();
    return true;
  }
  if (body && body->bullet_body() && child >= 0) {
    const auto* compound = static_cast<const btCompoundShape*>(body->bullet_body()->getCollisionShape());
    if (!compound->isCompound() || child >= compound->getNumChildShapes()) return false;
    pose = body->bullet_body()->getWorldTransform() * compound->getChildTransform(child);
    return true;
  }
  (void)c;
  return false;
}
}  // namespace

Bounds PhysicsWorld::bounds_of(const Collider& c) const {
  btTransform pose;
  if (!shape_pose(c, c.shape_.get(), c.object_.get(), c.body_, c.child_index_, pose)) return {};
  btVector3 lo, hi;
  c.shape_->getAabb(pose, lo, hi);
  return Bounds{to_vec3(lo), to_vec3(hi)};
}

bool PhysicsWorld::raycast_collider(const Collider& c, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                                    float max_distance) {
  impl_->sync();
  btTransform pose;
  if (!shape_pose(c, c.shape_.get(), c.object_.get(), c.body_, c.child_index_, pose)) return false;
  Vec3 dir = safe_direction(direction);
  const float length = query_length(max_distance);
  btVector3 from = to_bt(origin), to = to_bt(origin + dir * length);
  btCollisionObject probe;
  probe.setCollisionShape(c.shape_.get());
  probe.setWorldTransform(pose);
  btScalar fraction = 1;
  btVector3 normal(0, 1, 0);
  bool is_box = false;
  bool found = ray_hits_box_object(probe, from, to, fraction, normal, is_box);
  if (!is_box) {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe, c.shape_.get(), pose, cb);
    found = cb.hasHit();
    fraction = cb.m_closestHitFraction;
    normal = cb.m_hitNormalWorld;
  }
  if (!found) return false;
  hit = RaycastHit{};
  hit.collider = const_cast<Collider*>(&c);
  hit.distance = length * fraction;
  hit.point = origin + dir * hit.distance;
  hit.normal = to_vec3(normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0));
  return true;
}
std::vector<Rigidbody*> PhysicsWorld::rigidbodies() const { return impl_->bodies; }

// --- Registration ----------------------------------------------------------------------------

void PhysicsWorld::add_collider(Collider& c) {
  if (c.world_) return;
  Impl& m = *impl_;
  c.world_ = this;
  c.id_ = m.next_id++;
  c.body_ = nullptr;
  c.child_index_ = -1;
  c.needs_shape_ = true;
  c.built_trigger_ = c.is_trigger;
  c.seen_version_ = ~0ull;
  m.colliders.push_back(&c);
  m.attachments_dirty = true;
}

void PhysicsWorld::remove_collider(Collider& c, bool notify) {
  if (c.world_ != this) return;
  Impl& m = *impl_;
  m.remove_standalone(c);
  Rigidbody* body = c.body_;
  m.colliders.erase(std::remove(m.colliders.begin(), m.colliders.end(), &c), m.colliders.end());
  if (body && c.placement_ == Collider::Placement::Part) {
    // Out of the compound now, before its shape goes.
    std::vector<Collider*> parts = body->parts_;
    parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
    m.rebuild_body(*body, std::move(parts));
  }
  c.object_.reset();
  c.shape_.reset();
  c.needs_shape_ = true;
  c.world_ = nullptr;
  c.body_ = nullptr;
  c.child_index_ = -1;
  c.placement_ = Collider::Placement::None;
  uint32_t id = c.id_;
  c.id_ = 0;
  m.end_pairs_of(id, notify);
}

void PhysicsWorld::add_body(Rigidbody& b) {
  if (b.world_) return;
  Impl& m = *impl_;
  b.world_ = this;
  b.id_ = m.next_id++;
  if (!b.compound_) b.compound_ = std::make_unique<btCompoundShape>(true, 4);
  if (!b.body_) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound_.get(), btVector3(1, 1, 1));
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserIndex(kKindBody);
    b.body_->setUserPointer(&b);
  }
  b.com_local_ = Vec3(0);
  b.parts_.clear();
  b.body_->setWorldTransform(Impl::object_pose(b));
  b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
  b.body_->setLinearVelocity(btVector3(0, 0, 0));
  b.body_->setAngularVelocity(btVector3(0, 0, 0));
  b.seen_version_ = b.transform().world_version();
  b.in_bullet_ = false;
  b.kinematic_in_world_ = b.is_kinematic;
  b.body_->setCollisionShape(&m.empty_shape);
  b.dirty_ = true;
  m.bodies.push_back(&b);
  m.apply_settings(b);
  m.attachments_dirty = true;
}

void PhysicsWorld::remove_body(Rigidbody& b) {
  if (b.world_ != this) return;
  Impl& m = *impl_;
  if (b.in_bullet_) m.world->removeRigidBody(b.body_.get());
  b.in_bullet_ = false;
  btCompoundShape& cs = *b.compound_;
  while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
  m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), &b), m.bodies.end());
  // Its colliders stay in the world as static ones (or join a body further up).
  for (Collider* c : m.colliders)
    if (c->body_ == &b) {
      m.remove_standalone(*c);
      c->object_.reset();
      c->body_ = nullptr;
      c->child_index_ = -1;
      c->placement_ = Collider::Placement::None;  // placed again at the next sync
      if (!c->is_trigger) m.end_pairs_of(c->id_);
    }
  b.parts_.clear();
  b.world_ = nullptr;
  m.attachments_dirty = true;
}

}  // namespace offroad
