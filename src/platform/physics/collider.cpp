#include "platform/physics/collider.h"

#include <bit>
#include <cstring>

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
  if (PhysicsWorld* world = PhysicsWorld::find(engine())) world->add_collider(*this);
}

void Collider::on_disable() {
  if (world_) world_->remove_collider(*this);
}

Rigidbody* Collider::attached_rigidbody() const { return body_; }

uint64_t Collider::mix(uint64_t seed, float value) {
  uint32_t bits = std::bit_cast<uint32_t>(value);
  seed ^= bits + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  return seed;
}


Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attached_rigidbody() : nullptr; }
GameObject* RaycastHit::game_object() const { return collider ? &collider->game_object() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* Collision::transform() const { return game_object ? &game_object->transform() : nullptr; }

}  // namespace offroad
