// The world's public face: set-up, settings, stepping, and components joining and leaving.
// The rest lives by subject: world_sync.cpp (Bullet in step with the components),
// contact_events.cpp (touching pairs and their events), world_queries.cpp (rays and overlaps).
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/contact_events.h"
#include "platform/physics/world_state.h"

namespace offroad {

// Impl is made in the initialiser list because the add calls below already use it. Bodies and
// colliders may turn up in either order: add_body has the colliders at and below its object looked
// at again.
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

// Detaches every component before Bullet's world goes. With world_ null, a later remove_collider
// or remove_body returns at once, and no exit events are sent from here.
PhysicsWorld::~PhysicsWorld() {
  engine_.remove_system(*this);
  Impl& m = *impl_;
  for (Collider* c : m.colliders) {
    m.remove_standalone(*c);
    c->world_ = nullptr;
    c->body_ = nullptr;
    c->id_ = 0;
    c->queued_ = false;
  }
  for (Rigidbody* b : m.bodies) {
    if (b->in_bullet_) m.world->removeRigidBody(b->body_.get());
    b->in_bullet_ = false;
    b->world_ = nullptr;
    b->queued_ = false;
  }
  // Whatever Bullet still holds goes with it; the components keep their own objects.
  for (Collider* c : m.colliders) {
    // The collision object points to the shape, so it goes first; for the same reason the body
    // goes before its compound below.
    c->object_.reset();
    c->shape_.reset();
  }
  for (Rigidbody* b : m.bodies) {
    b->body_.reset();
    b->compound_.reset();
    b->parts_.clear();
    b->members_.clear();
    b->riders_.clear();
  }
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
  // Calling install twice gives the same world, so the engine steps it only once.
  if (PhysicsWorld* existing = find(engine)) return *existing;
  PhysicsWorld& world = engine.services().add(std::make_unique<PhysicsWorld>(engine));
  engine.add_system(world);
  return world;
}

PhysicsWorld* PhysicsWorld::find(Engine& engine) { return engine.services().get<PhysicsWorld>(); }

// --- Settings ----------------------------------------------------------------------------

Vec3 PhysicsWorld::gravity() const { return to_vec3(impl_->world->getGravity()); }
void PhysicsWorld::set_gravity(const Vec3& g) {
  impl_->world->setGravity(to_bt(g));
  // Bullet's setGravity also writes the new value to the active bodies it holds, so those that
  // opted out are set back to zero.
  for (Rigidbody* b : impl_->bodies)
    if (!b->use_gravity) b->body_->setGravity(btVector3(0, 0, 0));
}

// Keeps the matrix symmetric: layers 3 and 5 set bit 5 in row 3 and bit 3 in row 5. Layers outside
// 0..31 are ignored, since the shift and the index would be out of range.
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
  btOverlappingPairCache* pairs = m.world->getBroadphase()->getOverlappingPairCache();
  // All old pairs are cleared before anything is put back, so that no pair admitted under the old
  // rule survives beside the new ones.
  for (Collider* c : m.colliders)
    if (c->object_ && Impl::in_bullet(*c->object_)) pairs->cleanProxyFromPairs(c->object_->getBroadphaseHandle(), m.dispatcher.get());
  for (Rigidbody* r : m.bodies)
    if (r->in_bullet_) pairs->cleanProxyFromPairs(r->body_->getBroadphaseHandle(), m.dispatcher.get());
  for (Collider* c : m.colliders)
    if (c->object_ && Impl::in_bullet(*c->object_)) m.place_standalone(*c);
  for (Rigidbody* r : m.bodies)
    if (r->in_bullet_) {
      m.world->removeRigidBody(r->body_.get());
      // The body is marked as out of Bullet before apply_settings, the same state in which
      // add_body calls it.
      r->in_bullet_ = false;
      m.apply_settings(*r);
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->layers_collide(a, b); }

// --- Stepping ----------------------------------------------------------------------------

void PhysicsWorld::sync() { impl_->sync(); }

// Lets a caller see current values between steps. The full sync runs only when the settings differ
// from those last applied or the body is marked dirty.
void PhysicsWorld::refresh_body(Rigidbody& b) {
  if (b.world_ != this) return;
  if (impl_->settings_key(b) != b.settings_key_ || b.dirty_) impl_->sync();
}

// The order matters: component changes go into Bullet, the simulation runs, poses come back to the
// objects, and only then do hooks run, so they see the state after the step.
void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  m.sync();
  // Zero substeps makes Bullet advance by exactly dt in one go, without its own accumulator. With
  // a dt of 0 nothing moves, but settings are still synced and events dispatched.
  if (dt > 0) m.world->stepSimulation(dt, 0);
  ++step_count_;
  m.write_back();
  m.events->dispatch();
}

void PhysicsWorld::fixed_step(Engine& engine) { step(engine.time().fixed_delta_time); }

// The scene stays muted until end_frame, so colliders removed during the unload send no events to
// its objects.
void PhysicsWorld::scene_unloading(Engine&, Scene& scene) { impl_->events->set_unloading(&scene); }

void PhysicsWorld::end_frame(Engine&) { impl_->events->set_unloading(nullptr); }

// --- For the vehicle package and tools ----------------------------------------------------

btDiscreteDynamicsWorld& PhysicsWorld::bullet_world() { return *impl_->world; }
// Adding the same action twice keeps a single entry, so one remove_action is enough.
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

// A Bullet object stands either for a body or for a single collider. For a collider the answer is
// its attached body, which is null when it is static.
Rigidbody* PhysicsWorld::rigidbody_of(const void* bullet_object) const {
  auto* o = static_cast<const btCollisionObject*>(bullet_object);
  if (Rigidbody* b = Impl::as_body(o)) return b;
  if (Collider* c = Impl::as_collider(o)) return c->body_;
  return nullptr;
}

// Returned by value, so a caller can enable or disable components while walking the list.
std::vector<Collider*> PhysicsWorld::colliders() const { return impl_->colliders; }
std::vector<Rigidbody*> PhysicsWorld::rigidbodies() const { return impl_->bodies; }

// --- Components joining and leaving ---------------------------------------------------------

void PhysicsWorld::add_collider(Collider& c) {
  if (c.world_) return;
  Impl& m = *impl_;
  c.world_ = this;
  // Each joining takes a new id, so a collider switched off and on again forms new pairs and gets
  // a new enter.
  c.id_ = m.next_id++;
  c.body_ = nullptr;
  c.child_index_ = -1;
  c.needs_shape_ = true;
  c.built_trigger_ = c.is_trigger;
  // A value no real transform version is expected to have, which makes the next sync place the
  // collider.
  c.seen_version_ = ~0ull;
  c.reattach_ = false;
  m.colliders.push_back(&c);
  m.watch_of(c.game_object()).colliders.push_back(&c);
  if (c.shape_follows_other_data()) m.data_followers.push_back(&c);
  m.queue(c);  // placed at the next sync, once the code adding it has set it up
}

// Takes the collider out of Bullet and all lists before its shape is freed, and tells the events
// last. A second call does nothing.
void PhysicsWorld::remove_collider(Collider& c, bool notify) {
  if (c.world_ != this) return;
  Impl& m = *impl_;
  m.remove_standalone(c);
  // Remembered before leave_body, as the compound still has to be rebuilt without this part.
  Rigidbody* body = c.body_;
  auto erase = [&c](std::vector<Collider*>& list) { list.erase(std::remove(list.begin(), list.end(), &c), list.end()); };
  erase(m.colliders);
  erase(m.data_followers);
  if (c.queued_) erase(m.changed_colliders);
  c.queued_ = false;
  m.leave_body(c);
  // Out of the compound now, before its shape goes.
  if (body && c.placement_ == Collider::Placement::Part) m.rebuild_body(*body);
  m.unwatch(c.game_object(), &c, nullptr);
  c.object_.reset();
  c.shape_.reset();
  c.needs_shape_ = true;
  c.world_ = nullptr;
  c.body_ = nullptr;
  c.child_index_ = -1;
  c.placement_ = Collider::Placement::None;
  // The id is kept aside and cleared first, so exit hooks find the collider fully out of the world
  // and may even enable it again.
  uint32_t id = c.id_;
  c.id_ = 0;
  m.events->end_pairs_of(id, notify);
}

void PhysicsWorld::add_body(Rigidbody& b) {
  if (b.world_) return;
  Impl& m = *impl_;
  b.world_ = this;
  b.id_ = m.next_id++;
  // The compound and the Bullet body outlive a removal and are used again when the component comes
  // back, so the state below is reset each time.
  if (!b.compound_) b.compound_ = std::make_unique<btCompoundShape>(true, 4);
  if (!b.body_) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound_.get(), btVector3(1, 1, 1));
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserIndex(kKindBody);
    b.body_->setUserPointer(&b);
  }
  b.com_local_ = Vec3(0);
  b.parts_.clear();
  b.members_.clear();
  b.riders_.clear();
  b.body_->setWorldTransform(Impl::object_pose(b));
  b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
  b.body_->setLinearVelocity(btVector3(0, 0, 0));
  b.body_->setAngularVelocity(btVector3(0, 0, 0));
  b.seen_version_ = b.transform().world_version();
  b.in_bullet_ = false;
  b.kinematic_in_world_ = b.is_kinematic;
  // The body starts with an empty shape; its colliders are attached at a later sync.
  b.body_->setCollisionShape(&m.empty_shape);
  b.dirty_ = true;
  m.bodies.push_back(&b);
  m.watch_of(b.game_object()).bodies.push_back(&b);
  m.apply_settings(b);
  m.queue(b);
  // The colliders at and below it may belong to it now.
  m.reattach_below(b.game_object());
}

void PhysicsWorld::remove_body(Rigidbody& b) {
  if (b.world_ != this) return;
  Impl& m = *impl_;
  if (b.in_bullet_) m.world->removeRigidBody(b.body_.get());
  b.in_bullet_ = false;
  // The compound only refers to its parts' shapes, which the colliders own, so emptying it frees
  // nothing.
  btCompoundShape& cs = *b.compound_;
  while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
  m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), &b), m.bodies.end());
  if (b.queued_) m.changed_bodies.erase(std::remove(m.changed_bodies.begin(), m.changed_bodies.end(), &b), m.changed_bodies.end());
  b.queued_ = false;
  // Its colliders stay in the world as static ones (or join a body further up) at the next sync.
  std::vector<Collider*> own = b.members_;
  own.insert(own.end(), b.riders_.begin(), b.riders_.end());
  // Sorted by id, so the colliders are handled and queued in the order they joined.
  std::sort(own.begin(), own.end(), Impl::by_id);
  b.members_.clear();
  b.riders_.clear();
  for (Collider* c : own) {
    m.remove_standalone(*c);
    c->object_.reset();
    c->body_ = nullptr;
    c->child_index_ = -1;
    c->placement_ = Collider::Placement::None;
    // A solid collider's contacts belonged to the body that is going, so they end here and can
    // begin anew. A trigger keeps its id and its pairs, and an overlap that lasts goes on without
    // an exit and a second enter.
    if (!c->is_trigger) m.events->end_pairs_of(c->id_);
    m.queue(*c);
  }
  b.parts_.clear();
  m.unwatch(b.game_object(), nullptr, &b);
  b.world_ = nullptr;
}

void PhysicsWorld::collider_changed(Collider& c) { impl_->queue(c); }
void PhysicsWorld::body_changed(Rigidbody& b) { impl_->queue(b); }

}  // namespace offroad
