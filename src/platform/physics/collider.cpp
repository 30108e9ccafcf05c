/*
 * Ties a collider to the physics world: enabling registers it, disabling removes it, and changed
 * settings are reported while it has a world. Bounds and ray queries are answered by that world,
 * and without one they give empty bounds or no hit.
 */
#include "platform/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace offroad {

Collider::Collider() = default;

Collider::~Collider() {
  // Normally gone from the world at on_disable; a collider dying without it leaves quietly.
  if (world_) world_->remove_collider(*this, false);
}

void Collider::on_enable() {
  // An engine without a physics world is accepted; the collider is then simply not registered.
  if (PhysicsWorld* world = PhysicsWorld::find(engine())) world->add_collider(*this);
}

void Collider::on_disable() {
  if (world_) world_->remove_collider(*this);
}

void Collider::setting_changed() {
  if (world_) world_->collider_changed(*this);
}

Rigidbody* Collider::attached_rigidbody() const { return body_; }

Bounds Collider::bounds() const { return world_ ? world_->bounds_of(*this) : Bounds{}; }

bool Collider::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance) const {
  // Without a world this returns false and leaves hit untouched.
  return world_ && world_->raycast_collider(*this, origin, direction, hit, max_distance);
}


// These accessors pass a null collider or game object on as null, so callers must check the
// result.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attached_rigidbody() : nullptr; }
GameObject* RaycastHit::game_object() const { return collider ? &collider->game_object() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* Collision::transform() const { return game_object ? &game_object->transform() : nullptr; }

}  // namespace offroad
