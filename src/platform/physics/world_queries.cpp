// Scene queries: rays, lines, sphere casts and overlaps against the world as of the last
// step and any changes since (each query syncs first), and rays against one collider.
#include <algorithm>
#include <cmath>

#include "platform/physics/ray_refine.h"
#include "platform/physics/world_state.h"

namespace offroad {

namespace {

constexpr float kQueryFar = 1e5f;  // "infinite" queries stop here

// Turns a caller's limit into a usable ray length: infinity and NaN give kQueryFar, and a negative
// limit gives 0.
float query_length(float max_distance) {
  return std::isfinite(max_distance) ? std::max(0.f, max_distance) : kQueryFar;
}

// A direction too short to normalise becomes +z, which avoids a division by zero that would spread
// NaN through the query.
Vec3 safe_direction(const Vec3& d) {
  float len = glm::length(d);
  return len > 1e-12f ? d / len : Vec3(0, 0, 1);
}

}  // namespace

// Coarse filter, run per Bullet object before its shape is tested. A body's object is let in when
// at least one of its parts passes, so the hit callbacks must check the collider actually hit
// again. An object that is neither a collider nor a body is refused.
bool PhysicsWorld::Impl::object_may_pass(const btCollisionObject* o, uint32_t mask, bool triggers) const {
  if (const Collider* c = as_collider(o)) return passes(c, mask, triggers);
  if (const Rigidbody* b = as_body(o)) {
    for (const Collider* c : b->parts_)
      if (passes(c, mask, triggers)) return true;
    return false;
  }
  return false;
}

// Finds which part of a body was hit, as an index into parts_. Returns -1 when the object is not a
// body or Bullet gave no shape info.
int PhysicsWorld::Impl::child_of(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  if (!info || !as_body(o)) return -1;
  // For a compound, Bullet marks a plain child with shape part -1 and puts the child's index in
  // the triangle field.
  if (info->m_shapePart == -1) return info->m_triangleIndex;
  // A triangle mesh inside a compound: its child index is not reported; take the first concave part.
  const Rigidbody* b = as_body(o);
  for (size_t i = 0; i < b->parts_.size(); ++i)
    if (b->parts_[i]->concave()) return static_cast<int>(i);
  return -1;
}

// Collects the hits of one ray. In closest mode hits holds at most one entry and
// m_closestHitFraction shrinks with each accepted hit, so Bullet can skip what lies farther. With
// all set the fraction stays where it began and every accepted hit is appended, in no particular
// order.
struct PhysicsWorld::Impl::RayHits : btCollisionWorld::RayResultCallback {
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
    // Bullet declares needsCollision const, yet a box hit has to be recorded from here, hence the
    // const_cast.
    if (ray_hits_box_object(*o, from, to, fraction, normal, is_box))
      const_cast<RayHits*>(this)->add(o, -1, fraction, normal, -1);
    // Refusing the box keeps Bullet from testing it as well, which would record the same box
    // twice.
    return !is_box;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    int child = child_of(r.m_collisionObject, r.m_localShapeInfo);
    btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btScalar fraction = r.m_hitFraction;
    // A hit the refinement rejects is dropped; returning the unchanged fraction lets the ray carry
    // on to whatever lies behind it.
    if (!refine_ray_hit(*r.m_collisionObject, child, from, to, fraction, n)) return m_closestHitFraction;
    int triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return add(r.m_collisionObject, child, fraction, n, triangle);
  }
  btScalar add(const btCollisionObject* object, int child, btScalar fraction, btVector3 n, int triangle) {
    Collider* c = collider_at(object, child);
    // The object filter may have let a body in because of another part, so the part that was hit
    // is checked by itself.
    if (!impl->passes(c, mask, triggers)) return m_closestHitFraction;
    // Box hits do not come through Bullet's own distance test, so they can arrive out of order:
    // with a best fraction of 0.2, a box at 0.5 is dropped here.
    if (!all && fraction > m_closestHitFraction) return m_closestHitFraction;
    RaycastHit hit;
    hit.collider = c;
    if (n.length2() > 0) n.normalize();
    hit.normal = to_vec3(n);
    hit.point = to_vec3(from.lerp(to, fraction));
    hit.distance = (to - from).length() * fraction;
    // For a convex child of a compound the triangle field holds the child's index, so it is passed
    // on for concave colliders only.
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

// Sweeps a sphere and reports the first collider it touches. It does not sync by itself; the
// public sphere_cast does that before calling it. `out` may be null when only the answer matters,
// and is left alone on a miss.
bool PhysicsWorld::Impl::sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* out,
                                     float max_distance, uint32_t mask, bool triggers) {
  Vec3 dir = safe_direction(direction);
  float length = query_length(max_distance);
  // A zero or negative radius becomes 0.1 mm, so the sphere always has some size.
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
      // Bullet offers only hits no farther than this fraction, so lowering it each time leaves the
      // nearest one in `hit`.
      m_closestHitFraction = r.m_hitFraction;
      found = true;
      hit.collider = c;
      btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (n.length2() > 0) n.normalize();
      hit.normal = to_vec3(n);
      // Despite its name, Bullet gives this point in world space for sweeps, so it needs no
      // transform.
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
    // This is how far the sphere's centre travelled, not the distance to the contact point: a 20 m
    // sweep stopped at fraction 0.25 gives 5 m.
    out->distance = length * cast.m_closestHitFraction;
  }
  return true;
}

namespace {

// One ray through the world: the closest hit, or every hit along it when `all`.
PhysicsWorld::Impl::RayHits cast_ray(PhysicsWorld::Impl& m, const Vec3& origin, const Vec3& direction,
                                     float max_distance, uint32_t mask, QueryTriggerInteraction triggers, bool all) {
  // Pending changes must reach the Bullet world before the ray is cast, or it would test old
  // shapes and poses.
  m.sync();
  Vec3 dir = safe_direction(direction);
  PhysicsWorld::Impl::RayHits cb;
  cb.impl = &m;
  cb.mask = mask;
  cb.triggers = m.wants_triggers(triggers);
  cb.all = all;
  cb.from = to_bt(origin);
  // Bullet tests a finite segment and hit fractions are shares of it: on a 50 m ray, fraction 0.1
  // is 5 m from the origin.
  cb.to = to_bt(origin + dir * query_length(max_distance));
  m.world->rayTest(cb.from, cb.to, cb);
  return cb;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float max_distance,
                           uint32_t mask, QueryTriggerInteraction triggers) {
  Impl::RayHits cb = cast_ray(*impl_, origin, direction, max_distance, mask, triggers, false);
  if (cb.hits.empty()) return false;
  if (hit) *hit = cb.hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                                  uint32_t mask, QueryTriggerInteraction triggers) {
  Impl::RayHits cb = cast_ray(*impl_, origin, direction, max_distance, mask, triggers, true);
  // Hits arrive in the order Bullet visits objects, so they are sorted nearest first; the stable
  // sort keeps equal distances in the order they were found.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

bool PhysicsWorld::linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, uint32_t mask,
                            QueryTriggerInteraction triggers) {
  Vec3 d = end - start;
  float len = glm::length(d);
  // Coinciding end points count as no hit, which also protects the division by len below.
  if (len <= 1e-9f) return false;
  return raycast(start, d / len, hit, len, mask, triggers);
}

bool PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                               float max_distance, uint32_t mask, QueryTriggerInteraction triggers) {
  Impl& m = *impl_;
  m.sync();
  return m.sphere_cast(origin, radius, direction, hit, max_distance, mask, m.wants_triggers(triggers));
}

// Finds the colliders touching a sphere by running Bullet's contact test with a temporary object
// that is never added to the world. Each collider appears once in the result.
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
      // Bullet also reports pairs that are close but still apart, with a positive distance; only
      // touching or penetrating ones count as overlaps.
      if (cp.getDistance() > 0) return 0;
      // Bullet may hand over the pair in either order, so the probe's side is looked up before the
      // other side's collider and index are read.
      bool probe_first = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probe_first ? w1 : w0;
      int index = probe_first ? i1 : i0;
      // Inside a compound the wrapper is the child's; its index is the child's index.
      Collider* c = Impl::collider_at(other->getCollisionObject(), index);
      // One collider can give several contact points, for instance from several triangles of a
      // mesh, so those already found are skipped.
      if (impl->passes(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return 0;
    }
  } overlap;
  overlap.impl = &m;
  overlap.probe = &probe;
  overlap.mask = mask;
  overlap.triggers = m.wants_triggers(triggers);
  m.world->contactTest(&probe, overlap);
  // Ordering by id makes the result independent of the order in which Bullet visited the objects.
  std::sort(overlap.found.begin(), overlap.found.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
  return overlap.found;
}

namespace {
// The Bullet object and pose a collider's shape is at (its own object, or its body's compound child).
bool shape_pose(const Collider& c, const btCollisionShape* shape, const btCollisionObject* own, const Rigidbody* body,
                int child, btTransform& pose) {
  if (!shape) return false;
  // An object has a broadphase handle only while it is in a Bullet world; without one, its pose is
  // not used and the body is tried instead.
  if (own && own->getBroadphaseHandle()) {
    pose = own->getWorldTransform();
    return true;
  }
  if (body && body->bullet_body() && child >= 0) {
    const auto* compound = static_cast<const btCompoundShape*>(body->bullet_body()->getCollisionShape());
    if (!compound->isCompound() || child >= compound->getNumChildShapes()) return false;
    // The child's transform is relative to the body: with an unrotated body at x = 10 and a child
    // at x = 2, the shape is at x = 12.
    pose = body->bullet_body()->getWorldTransform() * compound->getChildTransform(child);
    return true;
  }
  (void)c;
  return false;
}
}  // namespace

// Gives the world-aligned box around the shape at the pose Bullet currently holds, without syncing
// first. A collider with no shape or no place in the world gives a default Bounds.
Bounds PhysicsWorld::bounds_of(const Collider& c) const {
  btTransform pose;
  if (!shape_pose(c, c.shape_.get(), c.object_.get(), c.body_, c.child_index_, pose)) return {};
  btVector3 lo, hi;
  c.shape_->getAabb(pose, lo, hi);
  return Bounds{to_vec3(lo), to_vec3(hi)};
}

// Tests one collider and ignores all others, with no layer mask or trigger filter. On a miss `hit`
// is left untouched.
bool PhysicsWorld::raycast_collider(const Collider& c, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                                    float max_distance) {
  // The sync comes before shape_pose because the shape, body and child index read there may be out
  // of date until then.
  impl_->sync();
  btTransform pose;
  if (!shape_pose(c, c.shape_.get(), c.object_.get(), c.body_, c.child_index_, pose)) return false;
  Vec3 dir = safe_direction(direction);
  const float length = query_length(max_distance);
  btVector3 from = to_bt(origin), to = to_bt(origin + dir * length);
  // A temporary object borrows the collider's shape at its world pose, so a compound child can be
  // tested alone, without the rest of its body.
  btCollisionObject probe;
  probe.setCollisionShape(c.shape_.get());
  probe.setWorldTransform(pose);
  btScalar fraction = 1;
  btVector3 normal(0, 1, 0);
  bool is_box = false;
  bool found = ray_hits_box_object(probe, from, to, fraction, normal, is_box);
  // For a box the exact test's answer is final, even when it is a miss; other shapes go through
  // Bullet's single-object ray test.
  if (!is_box) {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe, c.shape_.get(), pose, cb);
    found = cb.hasHit();
    fraction = cb.m_closestHitFraction;
    normal = cb.m_hitNormalWorld;
  }
  if (!found) return false;
  // Starting from a fresh hit clears whatever an earlier query left in the caller's struct.
  hit = RaycastHit{};
  hit.collider = const_cast<Collider*>(&c);
  hit.distance = length * fraction;
  hit.point = origin + dir * hit.distance;
  // A zero-length normal cannot be normalised, so straight up stands in for it.
  hit.normal = to_vec3(normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0));
  return true;
}

}  // namespace offroad
