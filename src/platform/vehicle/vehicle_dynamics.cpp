/*
 * Moves one vehicle forward by one physics step. updateVehicle() runs the stages in a fixed order,
 * because each stage feeds the next through the per-wheel contacts_: the rays find the ground, the
 * springs turn the suspension length into a load, the anti-roll bars shift that load between left
 * and right, friction uses it as the limit of grip, and the wheel spin follows from the slip that
 * friction left over. Forces reach the chassis as impulses (force times dt). Steer angle, drive
 * torque and brake torque are read from the WheelColliders, and the results are written back to
 * them.
 */
#include "platform/vehicle/vehicle_dynamics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_refine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/wheel_collider.h"

namespace offroad {

namespace {
// More passes let the wheels agree better on shared forces, at a cost per wheel; the slip values
// come from the first pass alone.
constexpr int kFrictionIterations = 4;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

// Wheel rays: the nearest solid surface, never a trigger or the vehicle itself.
class VehicleDynamics::Raycaster final : public btVehicleRaycaster {
 public:
  Raycaster(PhysicsWorld& world, const btRigidBody& chassis, const GameObject& vehicle)
      : world_(world), chassis_(chassis), vehicle_(vehicle) {}

  // Hits reach add() by two routes: boxes are solved exactly in needsCollision(), other shapes go
  // through Bullet's own test and are then refined in addSingleResult(). Returns the object hit or
  // null.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Closest : btCollisionWorld::RayResultCallback {
      const Raycaster* self = nullptr;
      btVector3 from, to, point, normal;
      Collider* collider = nullptr;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &self->chassis_) return false;
        // The object met may be a different one that still belongs to the chassis body, so its
        // owner is compared as well.
        if (Rigidbody* body = self->world_.rigidbody_of(o); body && body->bullet_body() == &self->chassis_) return false;
        // Single boxes exactly (Bullet's iterative ray test drifts on large ones).
        btScalar fraction = 1;
        btVector3 n;
        bool is_box = false;
        // A box is finished here whether hit or missed, and returning false keeps Bullet from
        // testing it again. The cast is needed because Bullet declares this filter const while a
        // hit has to be stored.
        if (ray_hits_box_object(*o, from, to, fraction, n, is_box)) const_cast<Closest*>(this)->add(o, -1, fraction, n);
        return !is_box;
      }
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool in_world) override {
        int child = -1;
        // Bullet reports the child of a compound shape as part -1 with the child's index in
        // m_triangleIndex; for anything else child stays -1.
        if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) child = r.m_localShapeInfo->m_triangleIndex;
        btVector3 n = in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btScalar fraction = r.m_hitFraction;
        // Returning the current closest fraction drops this hit without shortening the ray, so
        // surfaces behind it can still be found.
        if (!refine_ray_hit(*r.m_collisionObject, child, from, to, fraction, n)) return m_closestHitFraction;
        return add(r.m_collisionObject, child, fraction, n);
      }
      // Keeps the hit if it is no farther than the best so far; at equal distance the later one
      // wins. Objects without a collider, triggers and layers that do not collide with the
      // vehicle's leave the best hit untouched.
      btScalar add(const btCollisionObject* object, int child, btScalar fraction, const btVector3& n) {
        Collider* c = self->world_.collider_of(object, child);
        if (!c || c->is_trigger) return m_closestHitFraction;
        if (!self->world_.layers_collide(self->vehicle_.layer(), c->game_object().layer())) return m_closestHitFraction;
        if (fraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = object;
        collider = c;
        normal = n;
        point = from.lerp(to, fraction);
        return fraction;
      }
    } cb;
    cb.self = this;
    cb.from = from;
    cb.to = to;
    world_.bullet_world().rayTest(from, to, cb);
    // Stored on a miss too, as null, so that a wheel in the air does not inherit the ground of the
    // wheel cast before it.
    last_collider_ = cb.collider;
    last_object_ = cb.m_collisionObject;
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.point;
    result.m_hitNormalInWorld = cb.normal.length2() > 0 ? cb.normal.normalized() : btVector3(0, 1, 0);
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

  Collider* last_collider() const { return last_collider_; }
  const btCollisionObject* last_object() const { return last_object_; }

 private:
  PhysicsWorld& world_;
  const btRigidBody& chassis_;
  const GameObject& vehicle_;
  Collider* last_collider_ = nullptr;
  const btCollisionObject* last_object_ = nullptr;
};

// Working data of one wheel for one step, reset by cast_wheels(). From drive to applied_side the
// values are impulses in N s, not forces; the slips are speeds in m/s.
struct VehicleDynamics::Contact {
  bool grounded = false;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  btVector3 hard_point{0, 0, 0};
  btRigidBody* ground = nullptr;  // a moving body under the wheel
  float length = 0;               // hard point to wheel centre
  float inv_cos = 1;              // 1 / cos(angle between suspension and ground normal)
  float load = 0;                 // N pressing the tyre on the ground
  // Tyre solve.
  btVector3 forward{0, 0, 1}, side{1, 0, 0};
  // Effective mass in kg felt at the contact along each direction; a zero mass_forward makes the
  // solve skip the wheel.
  float mass_forward = 0, mass_side = 0;
  float drive = 0, brake_max = 0, grip_forward = 0, grip_side = 0;
  float brake = 0, applied_long = 0, applied_side = 0;
  float side_slip = 0, forward_slip = 0;
};

VehicleDynamics::VehicleDynamics(VehicleController& controller, PhysicsWorld& world, btRigidBody& chassis,
                                 std::vector<WheelCollider*> wheels)
    // The wheels are cast here with our own raycaster, never through the base class.
    : btRaycastVehicle(btVehicleTuning(), &chassis, nullptr), controller_(controller), world_(world),
      raycaster_(std::make_unique<Raycaster>(world, chassis, controller.game_object())), wheels_(std::move(wheels)) {
  setCoordinateSystem(0, 1, 2);
  btVehicleTuning tuning;
  for (WheelCollider* w : wheels_) {
    // The zero connection point is only a placeholder, since cast_wheels() writes the real one
    // each step. Wheels are added in the order of wheels_, so one index serves wheels_,
    // m_wheelInfo and contacts_ alike.
    btWheelInfo& info = addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                 std::max(0.01f, w->suspension_distance), std::max(0.05f, w->radius), tuning,
                                 w->is_front());
    info.m_clientInfo = w;
  }
  contacts_.resize(wheels_.size());
}

// Defined here because Raycaster and Contact are complete types only in this file, and destroying
// the members needs that.
VehicleDynamics::~VehicleDynamics() = default;

void VehicleDynamics::cast_wheels(const btTransform& chassis, const btVector3& com_local) {
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    btWheelInfo& info = m_wheelInfo[static_cast<int>(i)];
    Contact& c = contacts_[i];
    const float travel = std::max(0.01f, w.suspension_distance);
    const float radius = std::max(0.05f, w.radius);
    // With a travel of 0.3 m and a target of 0.5 the ride length is 0.15 m; a suspension of that
    // length puts the wheel centre exactly at rest_position_.
    const float ride = travel * (1 - std::clamp(w.target_position, 0.f, 1.f));
    // The hard point: above the wheel's ride position by the travel it has left to drop.
    btVector3 hard_local = to_bt(w.rest_position_ + Vec3(0, ride, 0)) - com_local;
    info.m_chassisConnectionPointCS = hard_local;
    info.m_wheelsRadius = radius;
    info.m_suspensionRestLength1 = travel;        // the ray reaches the fully dropped wheel
    info.m_maxSuspensionTravelCm = travel * 100;  // lengths clamp to 0 .. travel

    // Our own ray (the base class's does the same, with our raycaster).
    updateWheelTransformsWS(info, false);
    const btVector3 from = info.m_raycastInfo.m_hardPointWS;
    const btVector3 dir = info.m_raycastInfo.m_wheelDirectionWS;
    const btVector3 to = from + dir * (travel + radius);
    btVehicleRaycaster::btVehicleRaycasterResult hit;
    void* object = raycaster_->castRay(from, to, hit);
    c = Contact{};
    c.hard_point = from;
    w.ground_ = Handle<Collider>(raycaster_->last_collider());
    if (object) {
      // With travel 0.3 and radius 0.4 the ray is 0.7 m long; a hit at fraction 0.8 lies 0.56 m
      // down, which leaves a suspension length of 0.16 m.
      float distance = (travel + radius) * hit.m_distFraction;
      c.grounded = true;
      c.length = std::clamp(distance - radius, 0.f, travel);
      c.point = hit.m_hitPointInWorld;
      c.normal = hit.m_hitNormalInWorld;
      float cos_angle = -c.normal.dot(dir);
      // Capped at 10 so that a nearly vertical surface cannot blow up the spring and damper terms.
      c.inv_cos = cos_angle > 0.1f ? 1 / cos_angle : 10.f;
      auto* rb = btRigidBody::upcast(const_cast<btCollisionObject*>(raycaster_->last_object()));
      // Ground without inverse mass stays null, so later stages neither subtract its velocity nor
      // push back on it.
      c.ground = rb && rb->getInvMass() > 0 ? rb : nullptr;
    } else {
      c.length = travel;
      c.point = to;
      c.normal = -dir;
    }
    // Bullet's wheel info is filled by hand because the base class's own ray cast, which normally
    // does it, is not used.
    info.m_raycastInfo.m_isInContact = c.grounded;
    info.m_raycastInfo.m_suspensionLength = c.length;
    info.m_raycastInfo.m_contactPointWS = c.point;
    info.m_raycastInfo.m_contactNormalWS = c.normal;
    info.m_raycastInfo.m_groundObject = object;
    (void)chassis;

    w.grounded_ = c.grounded;
    w.suspension_length_ = c.length;
    w.compression_ = 1 - c.length / travel;
    w.contact_point_ = to_vec3(c.point);
    w.contact_normal_ = to_vec3(c.normal);
  }
}

void VehicleDynamics::apply_suspension(float dt) {
  btRigidBody& chassis = *getRigidBody();
  const btVector3 com = chassis.getCenterOfMassPosition();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    Contact& c = contacts_[i];
    w.suspension_force_ = 0;
    if (!c.grounded) continue;
    const float travel = std::max(0.01f, w.suspension_distance);
    const float ride = travel * (1 - std::clamp(w.target_position, 0.f, 1.f));
    const float spring = std::max(0.f, w.spring);
    // Preloaded so that the static load holds the wheel at its ride position.
    const float rest_length = ride + (spring > 0 ? w.static_load_ / spring : 0);
    btVector3 velocity = chassis.getVelocityInLocalPoint(c.point - com);
    if (c.ground) velocity -= c.ground->getVelocityInLocalPoint(c.point - c.ground->getCenterOfMassPosition());
    // Positive while the body moves away from the ground, so the damper then weakens the push and
    // strengthens it under compression. inv_cos converts speed along the normal to speed along the
    // suspension.
    const float extension_speed = c.normal.dot(velocity) * c.inv_cos;
    // At ride length on flat ground only the preload is left: a spring of 40000 N/m with a static
    // load of 4000 N is preloaded by 0.1 m and gives back 4000 N.
    float force = spring * (rest_length - c.length) * c.inv_cos - std::max(0.f, w.damper) * extension_speed;
    // Bump stop over the last tenth of the travel.
    const float bump_zone = 0.1f * travel;
    if (c.length < bump_zone) force += 6 * spring * (bump_zone - c.length);
    // The lower limit keeps the spring from pulling the vehicle to the ground; the upper one
    // bounds hard landings, at 48000 N for a static load of 4000 N.
    force = std::clamp(force, 0.f, 12 * std::max(w.static_load_, 1000.f));
    w.suspension_force_ = force;
    c.load = force;
    btVector3 impulse = c.normal * (force * dt);
    chassis.applyImpulse(impulse, c.point - com);
    if (c.ground) {
      // An impulse alone does not wake a sleeping body in Bullet.
      c.ground->activate(true);
      c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());
    }
  }
}

void VehicleDynamics::apply_anti_roll(float dt) {
  btRigidBody& chassis = *getRigidBody();
  const btVector3 com = chassis.getCenterOfMassPosition();
  const btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
  const float stiffness = std::max(0.f, controller_.handling.anti_roll) * controller_.behavior().anti_roll;
  if (stiffness <= 0) return;
  // Left and right wheels of each axle, paired in the order they come.
  for (int axle = 0; axle < 2; ++axle) {
    int left = -1, right = -1;
    for (size_t i = 0; i < wheels_.size(); ++i) {
      if (wheels_[i]->is_front() != (axle == 0)) continue;
      if (wheels_[i]->is_left() && left < 0) left = static_cast<int>(i);
      if (!wheels_[i]->is_left() && right < 0) right = static_cast<int>(i);
    }
    // An axle needs a wheel on both sides to have a bar.
    if (left < 0 || right < 0) continue;
    Contact& l = contacts_[left];
    Contact& r = contacts_[right];
    // Lengths of 0.10 m left and 0.14 m right at a stiffness of 9000 give 360 N, up on the left
    // and down on the right. A wheel in the air counts as fully dropped, so the bar still acts on
    // the grounded side.
    float difference = (r.length - l.length);  // > 0: the left side is more compressed
    float force = difference * stiffness;
    if (l.grounded) {
      chassis.applyImpulse(up * (force * dt), l.hard_point - com);
      // The load moves with the bar force, so friction sees the weight transfer.
      l.load = std::max(0.f, l.load + force);
    }
    if (r.grounded) {
      chassis.applyImpulse(up * (-force * dt), r.hard_point - com);
      r.load = std::max(0.f, r.load - force);
    }
  }
}

void VehicleDynamics::apply_friction(float dt) {
  btRigidBody& chassis = *getRigidBody();
  const btVector3 com = chassis.getCenterOfMassPosition();
  const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
  const btVector3 up = basis.getColumn(1);
  const btVector3 gravity_step = chassis.getGravity() * dt;
  const float roll_influence = std::clamp(controller_.handling.roll_influence, 0.f, 1.f);
  const DrivingBehavior& behavior = controller_.behavior();
  const float grip = std::max(0.f, controller_.handling.tyre_grip);

  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    Contact& c = contacts_[i];
    if (!c.grounded || c.load <= 0) continue;
    const float radius = std::max(0.05f, w.radius);
    float angle = glm::radians(w.steer_angle_);
    btVector3 heading = basis * btVector3(std::sin(angle), 0, std::cos(angle));
    c.forward = heading - c.normal * c.normal.dot(heading);
    // A heading along the ground normal has no rolling direction; the wheel then keeps its zero
    // mass_forward and takes no part in the solve.
    if (c.forward.length2() < 1e-6f) continue;
    c.forward.normalize();
    c.side = c.normal.cross(c.forward).normalized();  // to the wheel's right
    // The impulse that changes the contact speed by 1 m/s along dir, counting the body's rotation
    // and, on a moving body, how far that gives way too.
    auto inverse_mass = [&](const btVector3& dir) {
      float d = chassis.computeImpulseDenominator(c.point, dir);
      if (c.ground) d += c.ground->computeImpulseDenominator(c.point, dir);
      return d > 0 ? 1 / d : 0.f;
    };
    c.mass_forward = inverse_mass(c.forward);
    c.mass_side = inverse_mass(c.side);
    c.drive = w.drive_torque_ / radius * dt;
    // Rolling resistance joins the brake limit, so a coasting wheel slows down too, yet neither
    // can push the vehicle backwards.
    c.brake_max = (std::max(0.f, w.brake_torque_) / radius + controller_.handling.rolling_resistance * c.load) * dt;
    c.grip_forward = std::max(0.f, w.forward_friction) * grip * behavior.forward_grip * c.load * dt;
    c.grip_side = std::max(0.f, w.side_friction) * grip * w.grip_scale_ * c.load * dt;
  }

  // A few passes over the wheels, each pulling the contact velocities toward what the
  // tyres allow (sequential impulses: every wheel sees what the others did).
  for (int pass = 0; pass < kFrictionIterations; ++pass) {
    for (size_t i = 0; i < wheels_.size(); ++i) {
      Contact& c = contacts_[i];
      if (!c.grounded || c.load <= 0 || c.mass_forward <= 0) continue;
      btVector3 velocity = chassis.getVelocityInLocalPoint(c.point - com) + gravity_step;
      if (c.ground)
        velocity -= c.ground->getVelocityInLocalPoint(c.point - c.ground->getCenterOfMassPosition()) +
                    c.ground->getGravity() * dt;
      const float vf = velocity.dot(c.forward);
      const float vs = velocity.dot(c.side);
      if (pass == 0) c.side_slip = vs;
      // side and brake are totals for the step, not increments, so a later pass can take back what
      // an earlier one gave too much. The brake total aims at zero rolling speed within brake_max.
      float side = c.applied_side - vs * c.mass_side;
      float brake = std::clamp(c.brake - vf * c.mass_forward, -c.brake_max, c.brake_max);
      float along = c.drive + brake;
      // Friction ellipse: forward and side grip share what the tyre has.
      float a = c.grip_forward > 0 ? along / c.grip_forward : (along != 0 ? 1e6f : 0.f);
      // Any demand on an axis without grip counts as 1e6 times too much, so the scaling cuts it to
      // nearly nothing without dividing by zero.
      float b = c.grip_side > 0 ? side / c.grip_side : (side != 0 ? 1e6f : 0.f);
      float q = a * a + b * b;
      // Ratios of 0.9 and 1.2 give q = 2.25 and k = 0.667, which scales them to 0.6 and 0.8,
      // exactly on the ellipse.
      if (q > 1) {
        float k = 1 / std::sqrt(q);
        along *= k;
        side *= k;
      }
      // The impulse the tyre could not pass on, as a speed: 500 N s asked, 300 granted and a mass
      // of 400 kg make 0.5 m/s. Positive is wheelspin, negative is braking beyond the grip.
      if (pass == 0) c.forward_slip = c.mass_forward > 0 ? (c.drive + brake - along) / c.mass_forward : 0;
      btVector3 impulse = c.forward * (along - c.applied_long) + c.side * (side - c.applied_side);
      c.applied_long = along;
      c.applied_side = side;
      c.brake = brake;
      // Side forces act nearer the centre of mass so that cornering rolls the body less.
      btVector3 at = c.point + up * (up.dot(com - c.point) * (1 - roll_influence));
      // Drive and braking use the same raised point: with the centre of mass 0.5 m above the
      // contact and an influence of 0.4, the impulse acts 0.3 m up.
      chassis.applyImpulse(impulse, at - com);
      if (c.ground) c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());
    }
  }
}

void VehicleDynamics::spin_wheels(float dt) {
  btRigidBody& chassis = *getRigidBody();
  const btVector3 com = chassis.getCenterOfMassPosition();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    Contact& c = contacts_[i];
    const float radius = std::max(0.05f, w.radius);
    if (c.grounded && c.load > 0) {
      btVector3 velocity = chassis.getVelocityInLocalPoint(c.point - com);
      float vf = velocity.dot(c.forward);
      bool locked = w.brake_torque_ > 0 && c.forward_slip < -0.5f;
      // At 10 m/s with 0.5 m/s of slip, a wheel of radius 0.4 m turns at 26.25 rad/s.
      w.angular_velocity_ = locked ? 0.f : (vf + c.forward_slip) / radius;
      w.forward_slip_ = c.forward_slip;
      w.side_slip_ = c.side_slip;
    } else {
      // In the air: the engine spins it up, brakes stop it.
      float inertia = std::max(0.5f * std::max(1.f, w.mass) * radius * radius, 0.05f);
      // The wheel counts as a solid disc: 20 kg at 0.4 m radius is 1.6 kg m², so 160 Nm over 0.02
      // s adds 2 rad/s.
      w.angular_velocity_ += w.drive_torque_ / inertia * dt;
      float stop = w.brake_torque_ / inertia * dt;
      // A brake strong enough to overshoot stops the wheel instead of turning it the other way.
      if (std::abs(w.angular_velocity_) <= stop)
        w.angular_velocity_ = 0;
      else
        w.angular_velocity_ -= std::copysign(stop, w.angular_velocity_);
      w.angular_velocity_ *= 0.995f;
      w.forward_slip_ = 0;
      w.side_slip_ = 0;
    }
    // Wrapped so the angle keeps its float precision on long drives; it has the sign of the
    // rotation.
    w.spin_ = std::fmod(w.spin_ + w.angular_velocity_ * dt, kTwoPi);
  }
}

void VehicleDynamics::updateVehicle(btScalar step) {
  btRigidBody& chassis = *getRigidBody();
  // Without a broadphase handle the body is not in the world, so there is nothing to drive.
  if (!chassis.getBroadphaseHandle() || wheels_.empty()) return;
  const btTransform& t = chassis.getWorldTransform();
  const btVector3 forward = t.getBasis().getColumn(2);
  // Set before the sleep check, so the reported speed is refreshed for a sleeping vehicle too.
  controller_.forward_speed_kmh = chassis.getLinearVelocity().dot(forward) * 3.6f;
  if (!chassis.isActive()) return;  // asleep: everything stays as it is
  cast_wheels(t, to_bt(controller_.com_local_));
  apply_suspension(step);
  apply_anti_roll(step);
  apply_friction(step);
  spin_wheels(step);
}

}  // namespace offroad
