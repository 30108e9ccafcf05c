// Keeping Bullet in step with the components: shapes, static colliders, bodies and their
// parts and triggers, settings, moves made by game code, and the write-back of moved
// bodies after a step. Only what is on the change lists is looked at.
#include <algorithm>
#include <cmath>

#include "platform/physics/contact_events.h"
#include "platform/physics/world_state.h"

namespace offroad {

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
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
  events = std::make_unique<ContactEvents>(*this);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& [object, watch] : watches) const_cast<GameObject*>(object)->transform().set_watcher(nullptr);
}

// --- Change lists ----------------------------------------------------------------------

PhysicsWorld::Impl::ObjectWatch& PhysicsWorld::Impl::watch_of(GameObject& object) {
  auto& slot = watches[&object];
  if (!slot) {
    slot = std::make_unique<ObjectWatch>();
    slot->impl = this;
    object.transform().set_watcher(slot.get());
  }
  return *slot;
}

void PhysicsWorld::Impl::unwatch(GameObject& object, Collider* c, Rigidbody* b) {
  auto it = watches.find(&object);
  if (it == watches.end()) return;
  ObjectWatch& w = *it->second;
  if (c) w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), c), w.colliders.end());
  if (b) w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), b), w.bodies.end());
  if (!w.colliders.empty() || !w.bodies.empty()) return;
  object.transform().set_watcher(nullptr);
  watches.erase(it);
}

void PhysicsWorld::Impl::reattach_below(GameObject& object) {
  if (auto it = watches.find(&object); it != watches.end())
    for (Collider* c : it->second->colliders) {
      c->reattach_ = true;
      queue(*c);
    }
  for (const auto& child : object.children()) reattach_below(*child);
}

// --- Bookkeeping -----------------------------------------------------------------------

PhysicsWorld::Impl::Side PhysicsWorld::Impl::side_of(const btCollisionObject* o) {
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

bool PhysicsWorld::Impl::may_touch(const btCollisionObject* a, const btCollisionObject* b) const {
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

// Actions push the bodies before gravity, contacts and integration of the step, so that
// what they do shows in the velocities the step ends with.
void PhysicsWorld::Impl::pre_tick(btDynamicsWorld* w, btScalar dt) {
  auto* self = static_cast<Impl*>(w->getWorldUserInfo());
  for (size_t i = 0; i < self->actions.size(); ++i) self->actions[i]->updateAction(w, dt);
}

// The world pose of a collider's shape (its object's pose with the shape origin applied).
btTransform PhysicsWorld::Impl::collider_pose(const Collider& c) {
  const Transform& t = c.transform();
  if (c.world_aligned()) return btTransform(btQuaternion::getIdentity(), to_bt(t.position() + c.shape_origin()));
  Quat r = t.rotation();
  Vec3 p = t.transform_point(c.shape_origin());
  return to_bt(p, r);
}

// --- Colliders -------------------------------------------------------------------------

void PhysicsWorld::Impl::build_shape(Collider& c) {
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

void PhysicsWorld::Impl::remove_standalone(Collider& c) {
  if (c.object_ && in_bullet(*c.object_)) world->removeCollisionObject(c.object_.get());
}

// Puts a static collider or a body's trigger into the world as its own object.
void PhysicsWorld::Impl::place_standalone(Collider& c) {
  remove_standalone(c);
  if (c.needs_shape_ || !c.shape_) build_shape(c);
  c.child_index_ = -1;
  c.built_layer_ = c.game_object().layer();
  c.built_trigger_ = c.is_trigger;
  note_placed_settings(c);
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
  o.setWorldTransform(c.body_ ? rider_pose(c) : collider_pose(c));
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
void PhysicsWorld::Impl::wake_bodies_near(const btCollisionObject& o) {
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
Rigidbody* PhysicsWorld::Impl::body_for(const Collider& c) const {
  for (GameObject* o = &c.game_object(); o; o = o->parent()) {
    auto it = watches.find(o);
    if (it == watches.end()) continue;
    for (Rigidbody* b : it->second->bodies)
      if (b->world_ == &owner) return b;
  }
  return nullptr;
}

// Leaves the body it was part of or rode on (the compound is rebuilt before the next step).
void PhysicsWorld::Impl::leave_body(Collider& c) {
  Rigidbody* b = c.body_;
  if (!b) return;
  if (c.placement_ == Placement::Part) {
    b->members_.erase(std::remove(b->members_.begin(), b->members_.end(), &c), b->members_.end());
    b->dirty_ = true;
    queue(*b);
  } else {
    b->riders_.erase(std::remove(b->riders_.begin(), b->riders_.end(), &c), b->riders_.end());
  }
}

void PhysicsWorld::Impl::join_body(Collider& c, Rigidbody& b) {
  if (c.placement_ == Placement::Part) {
    b.members_.insert(std::upper_bound(b.members_.begin(), b.members_.end(), &c, by_id), &c);
    b.dirty_ = true;
    queue(b);
  } else {
    b.riders_.push_back(&c);
  }
}

// Places a collider as a part of its body's compound, a trigger riding on its body, or a
// static collider, as its hierarchy and settings say.
void PhysicsWorld::Impl::attach(Collider& c) {
  c.reattach_ = false;
  Rigidbody* body = body_for(c);
  Placement want = body && !c.is_trigger ? Placement::Part : Placement::Standalone;
  if (c.placement_ == want && c.body_ == body && c.built_trigger_ == c.is_trigger) return;
  leave_body(c);
  if (c.placement_ == Placement::Standalone) remove_standalone(c);
  c.body_ = body;
  c.built_trigger_ = c.is_trigger;
  c.child_index_ = -1;
  c.placement_ = want;
  if (body) join_body(c, *body);
  if (want == Placement::Standalone) {
    if (body) attach_relative(c, *body);
    place_standalone(c);
  }
}

// The collider's pose in its body's frame.
void PhysicsWorld::Impl::attach_relative(Collider& c, const Rigidbody& b) {
  btTransform rel = object_pose(b).inverse() * collider_pose(c);
  c.attach_position_ = to_vec3(rel.getOrigin());
  c.attach_rotation_ = to_quat(rel.getRotation());
  c.seen_version_ = c.transform().world_version() - b.transform().world_version();
}

// Notices what game code changed on one collider: shape, centre, surface, layer, trigger
// flag, its body, or a move.
void PhysicsWorld::Impl::sync_collider(Collider& c) {
  if (c.reattach_ || c.is_trigger != c.built_trigger_ || c.placement_ == Placement::None) {
    attach(c);
    return;
  }
  const int layer = c.game_object().layer();
  // A new centre, friction or bounciness places the collider afresh, as a new shape does.
  const uint64_t key = placed_settings_differ(c) ? ~c.built_key_ : c.shape_key();
  if (c.placement_ == Placement::Part) {
    uint64_t rel = c.transform().world_version() - c.body_->transform().world_version();
    if (rel != c.seen_version_ || key != c.built_key_ || layer != c.built_layer_) {
      if (key != c.built_key_ || glm::abs(c.transform().lossy_scale()) != c.built_scale_) {
        c.shape_.reset();
        c.needs_shape_ = true;
      }
      c.body_->dirty_ = true;
      queue(*c.body_);
    }
    return;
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
      c.object_->setWorldTransform(rider_pose(c));
      world->updateSingleAabb(c.object_.get());
    }
    return;
  }
  const uint64_t v = c.transform().world_version();
  if (v == c.seen_version_ && key == c.built_key_ && layer == c.built_layer_) return;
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

// --- Bodies ----------------------------------------------------------------------------

void PhysicsWorld::Impl::rebuild_body(Rigidbody& b) {
  btCompoundShape& cs = *b.compound_;
  while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
  b.parts_.clear();
  b.dirty_ = false;
  Vec3 weighted(0);
  float volume = 0;
  for (Collider* c : b.members_) {
    if (c->needs_shape_ || !c->shape_) build_shape(*c);
    c->child_index_ = -1;
    c->built_layer_ = c->game_object().layer();
    note_placed_settings(*c);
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
    b.com_local_ = b.center_of_mass.get() * b.transform().lossy_scale();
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

uint64_t PhysicsWorld::Impl::settings_key(const Rigidbody& b) const {
  uint64_t k = 7;
  auto mix = [&k](float v) { k = k * 1000003u ^ std::bit_cast<uint32_t>(v); };
  mix(b.mass);
  mix(b.drag);
  mix(b.angular_drag);
  mix(b.use_gravity ? 1.f : 0.f);
  mix(b.is_kinematic ? 1.f : 0.f);
  mix(static_cast<float>(b.constraints));
  mix(b.automatic_center_of_mass ? 1.f : 0.f);
  mix(b.center_of_mass->x);
  mix(b.center_of_mass->y);
  mix(b.center_of_mass->z);
  mix(b.continuous_collision ? 1.f : 0.f);
  mix(b.max_angular_velocity);
  mix(b.sleep_threshold);
  mix(static_cast<float>(b.game_object().layer()));
  return k;
}

namespace {
float damping(float drag, float dt) {
  // A drag of d slows by (1 - d dt) each step; Bullet wants the share lost per second.
  if (drag <= 0) return 0;
  float per_step = 1 - drag * dt;
  if (per_step <= 0) return 1;
  return std::clamp(1 - std::pow(per_step, 1 / dt), 0.f, 1.f);
}
}  // namespace

void PhysicsWorld::Impl::apply_settings(Rigidbody& b) {
  btRigidBody& rb = *b.body_;
  bool kinematic = b.is_kinematic;
  if (kinematic != b.kinematic_in_world_ && b.in_bullet_) {
    world->removeRigidBody(&rb);
    b.in_bullet_ = false;
  }
  b.kinematic_in_world_ = kinematic;
  b.layer_ = b.game_object().layer();
  float mass = kinematic ? 0.f : std::max(b.mass.get(), 1e-3f);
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
  rb.setSleepingThresholds(std::max(0.f, b.sleep_threshold.get()), std::max(0.f, b.sleep_threshold.get()));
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

// Notices what game code changed on one body: settings, parts, a move (a teleport), a
// kinematic target, velocities set before it was in the world.
void PhysicsWorld::Impl::sync_body(Rigidbody& b) {
  btRigidBody& rb = *b.body_;
  if (settings_key(b) != b.settings_key_) b.dirty_ = true;  // the rebuild applies the settings
  if (b.dirty_) rebuild_body(b);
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
    // Its triggers come along.
    for (Collider* c : b.riders_)
      if (c->object_ && in_bullet(*c->object_)) {
        c->object_->setWorldTransform(rider_pose(*c));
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
}

// The speed limit on turning, and the pose and velocities the step starts from (for swept
// triggers and the relative velocity of collisions).
void PhysicsWorld::Impl::note_pose_before_step(Rigidbody& b) {
  btRigidBody& rb = *b.body_;
  if (!b.kinematic_in_world_) {
    float w = rb.getAngularVelocity().length();
    float limit = std::max(0.f, b.max_angular_velocity.get());
    if (w > limit && w > 0) rb.setAngularVelocity(rb.getAngularVelocity() * (limit / w));
  }
  const btTransform& now = rb.getWorldTransform();
  b.previous_position_ = to_vec3(now.getOrigin());
  b.previous_rotation_ = to_quat(now.getRotation());
  b.previous_velocity_ = to_vec3(rb.getLinearVelocity());
  b.previous_angular_ = to_vec3(rb.getAngularVelocity());
}

// Everything on the change lists, in registration order (as a pass over every component
// would meet them): colliders first, then the bodies they belong to.
void PhysicsWorld::Impl::sync() {
  for (Collider* c : data_followers)
    if (c->placement_ != Placement::None && c->shape_key() != c->built_key_) queue(*c);
  if (!changed_colliders.empty()) {
    std::vector<Collider*> list;
    list.swap(changed_colliders);
    std::sort(list.begin(), list.end(), by_id);
    for (Collider* c : list) c->queued_ = false;
    // Settings and moves first, then new places (a collider that changes its body meets
    // the others in their final state, as the bodies are rebuilt after all of them).
    std::vector<Collider*> to_attach;
    for (Collider* c : list) {
      if (c->reattach_ || c->is_trigger != c->built_trigger_ || c->placement_ == Placement::None)
        to_attach.push_back(c);
      else
        sync_collider(*c);
    }
    for (Collider* c : to_attach) attach(*c);
  }
  if (!changed_bodies.empty()) {
    std::vector<Rigidbody*> list;
    list.swap(changed_bodies);
    std::sort(list.begin(), list.end(), [](const Rigidbody* a, const Rigidbody* b) { return a->id_ < b->id_; });
    for (Rigidbody* b : list) b->queued_ = false;
    for (Rigidbody* b : list)
      if (b->dirty_) rebuild_body(*b);
    for (Rigidbody* b : list) sync_body(*b);
  }
  for (Rigidbody* b : bodies) note_pose_before_step(*b);
}

// After a step: awake dynamic bodies move their objects; the triggers of moving bodies follow.
void PhysicsWorld::Impl::write_back() {
  for (Rigidbody* bp : bodies) {
    Rigidbody& b = *bp;
    btRigidBody& rb = *b.body_;
    if (!rb.isActive()) continue;
    if (!b.kinematic_in_world_) {
      btTransform pose = rb.getWorldTransform() * btTransform(btQuaternion::getIdentity(), to_bt(-b.com_local_));
      Transform& t = b.transform();
      t.set_position(to_vec3(pose.getOrigin()));
      t.set_rotation(to_quat(pose.getRotation()));
      b.seen_version_ = t.world_version();
    }
    for (Collider* c : b.riders_)
      if (c->object_ && in_bullet(*c->object_)) {
        btTransform pose = rider_pose(*c);
        c->object_->setWorldTransform(pose);
        c->object_->setInterpolationWorldTransform(pose);
      }
  }
}

}  // namespace offroad
