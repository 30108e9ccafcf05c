/*
 * Turns Bullet's contact state after a step into enter, stay and exit hooks. Touching pairs are
 * gathered into a scratch list from the contact manifolds and from sweeps of fast bodies, sorted
 * by key, then merged against the pairs kept from the last step to tell ended, continuing and new
 * ones apart. Hooks may remove colliders while events go out, so a pair holds handles and
 * registration numbers to check against, and a removal marks a live pair dead instead of erasing
 * it. Exits caused by removals during the round wait until it is over.
 */
#include "platform/physics/contact_events.h"

#include <algorithm>

namespace offroad {

namespace {

constexpr float kTouchDistance = 0.0f;      // trigger overlap: the shapes meet
constexpr float kContactDistance = 0.005f;  // collision: within the solver's slop

// The lower id goes into the high half (add_pair swaps first), so ids 5 and 2 give
// 0x0000000200000005 whichever way round Bullet reports them. The cast must come before the shift,
// which would be undefined on 32 bits.
uint64_t pair_key(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// Receivers of an event: enabled components of active objects.
template <class F>
void for_each_receiver(GameObject& object, F&& call) {
  // A hook may destroy the object, so the handle is tested before the object is touched again on
  // each round.
  Handle<GameObject> keep(&object);
  // Walked by index with the size read afresh, because a hook that adds or removes components
  // would invalidate iterators.
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (!keep || !object.active_in_hierarchy()) return;
    Component* c = object.components()[i].get();
    if (!c->is_active_and_enabled()) continue;
    try {
      call(*c);
    } catch (const std::exception& e) {
      // A throwing hook costs only its own component the event; the remaining receivers still get
      // theirs.
      log_exception(e, c);
    }
  }
}

}  // namespace

using ContactEvents = PhysicsWorld::Impl::ContactEvents;

// Records one touching pair in scratch_, dropping null colliders, a collider paired with itself
// and those no longer in this world. Duplicates are let through here and removed after sorting.
void ContactEvents::add_pair(Collider* x, Collider* y, bool trigger, const btCollisionObject* ox,
                             const btCollisionObject* oy) {
  PhysicsWorld* owner = &world_.owner;
  if (!x || !y || x == y || x->world_ != owner || y->world_ != owner) return;
  if (x->id_ > y->id_) {
    std::swap(x, y);
    // The Bullet objects swap along with the colliders, so object_a stays the object of `a`.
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
  scratch_.push_back(p);
}

void ContactEvents::gather_contacts() {
  scratch_.clear();
  btCollisionDispatcher& dispatcher = *world_.dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    // Bullet keeps a manifold while the bounding boxes overlap, even when the shapes themselves
    // have no contact point.
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    Impl::Side s0 = Impl::side_of(o0), s1 = Impl::side_of(o1);
    if (!s0.known || !s1.known) continue;
    bool trigger = s0.trigger || s1.trigger;
    float limit = trigger ? kTouchDistance : kContactDistance;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet also reports points that are still slightly apart. At a distance of 0.003 a solid
      // pair counts as touching, a trigger pair does not.
      if (pt.getDistance() > limit) continue;
      add_pair(Impl::collider_at(o0, pt.m_index0), Impl::collider_at(o1, pt.m_index1), trigger, o0, o1);
    }
  }
  sweep_fast_bodies();
  // dispatch merges by key, so the list must be sorted and free of duplicates. The sort is stable
  // and the sweeps come last, so a pair found both ways keeps its manifold entry.
  std::stable_sort(scratch_.begin(), scratch_.end());
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 scratch_.end());
}

// Fast bodies can cross a thin trigger within one step: sweep their parts from where
// they were to where they are and count every trigger on the way as touched.
void ContactEvents::sweep_fast_bodies() {
  for (Rigidbody* bp : world_.bodies) {
    Rigidbody& b = *bp;
    if (b.kinematic_in_world_ || b.parts_.empty()) continue;
    btRigidBody& rb = *b.body_;
    if (!rb.isActive()) continue;
    btTransform before = to_bt(b.previous_position_, b.previous_rotation_);
    const btTransform& after = rb.getWorldTransform();
    float moved = (after.getOrigin() - before.getOrigin()).length();
    for (Collider* c : b.parts_) {
      // Bullet sweeps convex shapes only. A part with a smallest extent of 0.4 has a sweep_size_
      // of 0.2: after moving 0.15 it is left to the manifolds, after moving 0.5 it is swept.
      if (!c->shape_ || !c->shape_->isConvex() || moved <= c->sweep_size_) continue;
      btTransform local = b.compound_->getChildTransform(c->child_index_);
      struct Sweep : btCollisionWorld::ConvexResultCallback {
        const Impl* impl = nullptr;
        const Rigidbody* self = nullptr;
        int layer = 0;
        std::vector<Collider*>* hits = nullptr;
        // Replaces Bullet's group and mask test: only triggers that do not belong to the sweeping
        // body, on a layer that collides with the body's, are tested.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
          Collider* t = Impl::as_collider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
          return t && t->built_trigger_ && t->body_ != self && impl->layers_collide(layer, t->built_layer_);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
          if (Collider* t = Impl::as_collider(r.m_hitCollisionObject)) hits->push_back(t);
          return m_closestHitFraction;  // keep going: every trigger on the way counts
        }
      } sweep;
      sweep.impl = &world_;
      sweep.self = &b;
      sweep.layer = b.layer_;
      sweep_hits_.clear();
      sweep.hits = &sweep_hits_;
      world_.world->convexSweepTest(static_cast<const btConvexShape*>(c->shape_.get()), before * local, after * local,
                                    sweep, 0);
      for (Collider* t : sweep_hits_) add_pair(c, t, true, &rb, t->object_.get());
    }
  }
}

// Sends one side's event to the collider's own object first, then to its body's object when that
// is a different one.
void ContactEvents::deliver(Collider& self, Collider& other, Event kind) {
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
  // The body is read only after the first send, as a hook there may have detached the collider.
  if (Rigidbody* b = self.body_; b && &b->game_object() != &own) send(b->game_object());
}

void ContactEvents::deliver_pair(const Pair& p, Event kind) {
  Collider* a = p.a.get();
  Collider* b = p.b.get();
  if (!a || !b) return;
  // An exit skips the id check because remove_collider sets the id to 0 before the exits go out.
  // For enter and stay, a changed id means the collider has left the world since the pair was
  // gathered.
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

// Builds the collision as one side sees it, by walking the manifolds again for the contacts of
// this pair. Both handles must be live, which deliver_collision checks first.
Collision ContactEvents::make_collision(const Pair& p, bool for_a) {
  Collision col;
  Collider* self = for_a ? p.a.get() : p.b.get();
  Collider* other = for_a ? p.b.get() : p.a.get();
  col.this_collider = self;
  col.collider = other;
  col.rigidbody = other->body_;
  col.game_object = other->body_ ? &other->body_->game_object() : &other->game_object();
  const btCollisionObject* self_object = for_a ? p.object_a : p.object_b;
  btVector3 impulse(0, 0, 0);
  btCollisionDispatcher& dispatcher = *world_.dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!((o0 == p.object_a && o1 == p.object_b) || (o0 == p.object_b && o1 == p.object_a))) continue;
    bool self_is_0 = o0 == self_object;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = Impl::collider_at(o0, pt.m_index0);
      Collider* c1 = Impl::collider_at(o1, pt.m_index1);
      // A compound body shares one manifold among its parts, so each point is matched to the two
      // colliders and not just to the Bullet objects.
      if (!((c0 == self && c1 == other) || (c0 == other && c1 == self)) || pt.getDistance() > kContactDistance) continue;
      ContactPoint cp;
      cp.this_collider = self;
      cp.other_collider = other;
      cp.separation = pt.getDistance();
      // Bullet's normal points from body 1 toward body 0.
      btVector3 n = self_is_0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      cp.normal = to_vec3(n);
      cp.point = to_vec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // This is the impulse along the normal only; friction is not part of it.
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
    // Velocity of the body at the contact point: linear (3,0,0) with spin (0,0,2) and arm (1,0,0)
    // gives (3,2,0). A static collider counts as standing still.
    return b->previous_velocity_ + glm::cross(b->previous_angular_, arm);
  };
  col.relative_velocity = velocity_at(other) - velocity_at(self);
  return col;
}

void ContactEvents::deliver_collision(const Pair& p) {
  Collider* a = p.a.get();
  Collider* b = p.b.get();
  if (!a || !b || a->id_ != p.id_a || b->id_ != p.id_b) return;
  // Both views are built before any hook runs, since a hook could move, detach or remove either
  // side.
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
  // Unlike a trigger enter, the second side hears nothing once the first side's hook has taken
  // either collider out of the world.
  if (!a || !b || a->id_ != p.id_a || b->id_ != p.id_b) return;
  if (!in_unloading_scene(*b)) send(*b, for_b);
}

void ContactEvents::dispatch() {
  gather_contacts();
  // This step's pairs against the last step's: ended, new and continuing.
  ended_.clear();
  // Merges two sorted lists. With last step's keys 3 and 5 and this step's 5 and 8, pair 3 ends, 5
  // continues and 8 stays fresh.
  size_t i = 0, j = 0;
  for (Pair& p : scratch_) p.fresh = true;
  while (i < live_.size() || j < scratch_.size()) {
    if (j == scratch_.size() || (i < live_.size() && live_[i].key < scratch_[j].key)) {
      // A dead pair was already dealt with when its collider was removed, so it must not exit
      // twice.
      if (!live_[i].dead) ended_.push_back(live_[i]);
      ++i;
    } else if (i == live_.size() || scratch_[j].key < live_[i].key) {
      ++j;
    } else {
      scratch_[j].fresh = live_[i].dead;  // a pair that ended by a removal starts again
      ++i;
      ++j;
    }
  }
  live_.swap(scratch_);
  // While this is set, end_pairs_of puts exits aside instead of sending them in the middle of
  // another event.
  dispatching_ = true;
  for (const Pair& p : ended_)
    if (p.trigger) deliver_pair(p, Event::Exit);
  for (size_t k = 0; k < live_.size(); ++k) {
    if (live_[k].dead) continue;
    Pair p = live_[k];  // copied: a hook may add pairs' removals to the list
    if (p.fresh) {
      // Set before the hook runs, so that a removal made inside the hook still yields an exit to
      // match this enter.
      live_[k].delivered = true;
      if (p.trigger)
        deliver_pair(p, Event::Enter);
      else
        deliver_collision(p);
    } else if (p.trigger) {
      deliver_pair(p, Event::Stay);
    }
  }
  dispatching_ = false;
  flush_deferred();
  // Dead pairs are erased only now, because the loop above relies on entries keeping their places.
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Pair& p) { return p.dead; }), live_.end());
  for (Pair& p : live_) {
    p.fresh = false;
    p.delivered = false;
    // The Bullet objects may be freed before the next step, so their addresses are not kept.
    p.object_a = p.object_b = nullptr;
  }
}

void ContactEvents::flush_deferred() {
  while (!deferred_exits_.empty()) {
    // Taken out of the member first, so the list being walked cannot change under a hook.
    std::vector<Pair> exits = std::move(deferred_exits_);
    deferred_exits_.clear();
    for (const Pair& p : exits) deliver_pair(p, Event::Exit);
  }
}

// Marks the collider's pairs dead at once and collects the exits before sending them, so a hook
// that removes another collider finds consistent flags. With `notify` off the pairs end silently.
void ContactEvents::end_pairs_of(uint32_t id, bool notify) {
  std::vector<Pair> exits;
  for (Pair& p : live_) {
    if (p.dead || (p.id_a != id && p.id_b != id)) continue;
    p.dead = true;
    // A pair that is fresh but not yet delivered never had its enter, so it gets no exit either.
    bool was_touching = !p.fresh || p.delivered;
    if (p.trigger && was_touching) exits.push_back(p);
  }
  if (exits.empty() || !notify) return;
  if (dispatching_) {
    deferred_exits_.insert(deferred_exits_.end(), exits.begin(), exits.end());
  } else {
    for (const Pair& p : exits) deliver_pair(p, Event::Exit);
  }
}

}  // namespace offroad
