/*
 * Passes game code's reads, pushes and moves on to a Bullet body that the physics world creates
 * and removes. While the component has both a body and a world, calls act on Bullet directly.
 * Otherwise poses come from the transform, written velocities wait in pending_, and forces are
 * dropped. Setting changes go to the world, which applies them later, or at once through
 * refresh_body when a force needs them.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace offroad {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->remove_body(*this);
}

void Rigidbody::on_enable() {
  if (PhysicsWorld* world = PhysicsWorld::find(engine())) world->add_body(*this);
}

void Rigidbody::on_disable() {
  if (world_) world_->remove_body(*this);
}

void Rigidbody::setting_changed() {
  if (world_) world_->body_changed(*this);
}

namespace {
// Bullet places a body's origin at its centre of mass, so this is the offset from the object's
// origin to it, turned into world axes.
btVector3 com_shift(const btRigidBody& rb, const Vec3& com_local) { return rb.getWorldTransform().getBasis() * to_bt(com_local); }
}  // namespace

Vec3 Rigidbody::velocity() const {
  if (body_ && world_) return to_vec3(body_->getLinearVelocity());
  return pending_.velocity;
}

void Rigidbody::set_velocity(const Vec3& v) {
  if (body_ && world_) {
    // The factor is a multiplier per axis, so an axis with factor 0 gets no velocity.
    body_->setLinearVelocity(to_bt(v) * body_->getLinearFactor());
    // Writing zero leaves a sleeping body asleep.
    if (v != Vec3(0)) body_->activate(true);
    return;
  }
  // The flag tells a written zero from a velocity that was never set.
  pending_.has_velocity = true;
  pending_.velocity = v;
}

Vec3 Rigidbody::angular_velocity() const {
  if (body_ && world_) return to_vec3(body_->getAngularVelocity());
  return pending_.angular;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  if (body_ && world_) {
    body_->setAngularVelocity(to_bt(w) * body_->getAngularFactor());
    if (w != Vec3(0)) body_->activate(true);
    return;
  }
  pending_.has_angular = true;
  pending_.angular = w;
}

Vec3 Rigidbody::position() const {
  if (!body_ || !world_) return transform().position();
  const btTransform& t = body_->getWorldTransform();
  // With the centre of mass at local (0, 1, 0), a quarter turn about z makes the shift (-1, 0, 0),
  // so a body at (5, 3, 0) means an object at (6, 3, 0).
  return to_vec3(t.getOrigin() - com_shift(*body_, com_local_));
}

Quat Rigidbody::rotation() const {
  if (!body_ || !world_) return transform().rotation();
  return to_quat(body_->getWorldTransform().getRotation());
}

Vec3 Rigidbody::world_center_of_mass() const {
  if (!body_ || !world_) return transform().transform_point(com_local_);
  return to_vec3(body_->getCenterOfMassPosition());
}

Vec3 Rigidbody::point_velocity(const Vec3& world_point) const {
  if (!body_ || !world_) return Vec3(0);
  // Bullet wants the offset from the centre of mass in world axes and adds spin cross offset:
  // turning at 2 rad/s about y, a point 1 m along x gains -2 m/s in z.
  return to_vec3(body_->getVelocityInLocalPoint(to_bt(world_point) - body_->getCenterOfMassPosition()));
}

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
  if (!body_ || !world_ || is_kinematic) return;
  // A mass written just before this call must reach Bullet first, or the push would be divided by
  // the old one.
  world_->refresh_body(*this);
  btRigidBody& rb = *body_;
  btVector3 f = to_bt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 1200 kg becomes 3600 N.
    // The floor keeps a zero or negative mass from cancelling or reversing the push.
    case ForceMode::Acceleration: rb.applyCentralForce(f * std::max(mass.get(), 1e-3f)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(f * std::max(mass.get(), 1e-3f)); break;
  }
  rb.activate(true);
}

void Rigidbody::add_relative_force(const Vec3& local_force, ForceMode mode) {
  add_force(rotation() * local_force, mode);
}

void Rigidbody::add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode) {
  if (!body_ || !world_ || is_kinematic) return;
  world_->refresh_body(*this);
  btRigidBody& rb = *body_;
  btVector3 f = to_bt(force);
  // The lever arm from the centre of mass is what makes an off-centre push also turn the body.
  btVector3 rel = to_bt(world_point) - rb.getCenterOfMassPosition();
  float m = std::max(mass.get(), 1e-3f);
  switch (mode) {
    case ForceMode::Force: rb.applyForce(f, rel); break;
    case ForceMode::Acceleration: rb.applyForce(f * m, rel); break;
    case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: rb.applyImpulse(f * m, rel); break;
  }
  rb.activate(true);
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
  if (!body_ || !world_ || is_kinematic) return;
  world_->refresh_body(*this);
  btRigidBody& rb = *body_;
  btVector3 t = to_bt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Whatever the inertia: turn the wanted angular change into torque through it.
      btMatrix3x3 inv = rb.getInvInertiaTensorWorld();
      // An inverse inertia with determinant 0 has no inverse, so the torque then goes in unscaled.
      // Otherwise 2 rad/s² about an axis with inertia 10 becomes 20 N·m.
      btVector3 scaled = inv.determinant() != 0 ? inv.inverse() * t : t;
      if (mode == ForceMode::Acceleration)
        rb.applyTorque(scaled);
      else
        rb.applyTorqueImpulse(scaled);
      break;
    }
  }
  rb.activate(true);
}

void Rigidbody::add_relative_torque(const Vec3& local_torque, ForceMode mode) {
  add_torque(rotation() * local_torque, mode);
}

void Rigidbody::move_position(const Vec3& p) {
  if (!is_kinematic) {
    transform().set_position(p);
    return;
  }
  // The target is a whole pose. The first move fills the other half with the current value; a
  // later one keeps what move_rotation already asked for.
  if (!has_move_target_) move_rotation_ = rotation();
  has_move_target_ = true;
  move_position_ = p;
  if (world_) world_->body_changed(*this);
}

void Rigidbody::move_rotation(const Quat& r) {
  if (!is_kinematic) {
    transform().set_rotation(r);
    return;
  }
  if (!has_move_target_) move_position_ = position();
  has_move_target_ = true;
  move_rotation_ = glm::normalize(r);
  if (world_) world_->body_changed(*this);
}

bool Rigidbody::is_sleeping() const {
  return body_ && world_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
  if (!body_ || !world_ || is_kinematic) return;
  // Speeds are cleared first so the body does not resume its old motion on waking.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wake_up() {
  if (body_ && world_) body_->activate(true);
}

std::vector<Collider*> Rigidbody::colliders() const { return parts_; }

}  // namespace offroad
