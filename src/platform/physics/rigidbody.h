#pragma once
// A rigid body: makes its object move under forces and gravity, with the colliders on the
// object and on its children (those without a Rigidbody of their own) as its shape.
// Dynamic bodies write their pose back to the transform after every physics step; moving
// the transform from game code teleports the body (velocities are kept). Kinematic bodies
// follow their transform and push dynamic bodies out of the way.
#include <cstdint>
#include <memory>

#include "platform/core/core.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/tracked.h"

class btRigidBody;
class btCompoundShape;

namespace offroad {

class PhysicsWorld;
class Collider;

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s², whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Axes a body may not move along or turn about (world axes), as bit flags.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // --- Settings (registered fields; changes apply before the next step) ---
  Tracked<float> mass{this, 1};                     // kg
  Tracked<float> drag{this, 0};                     // linear damping, 1/s
  Tracked<float> angular_drag{this, 0.05f};         // angular damping, 1/s
  Tracked<bool> use_gravity{this, true};
  Tracked<bool> is_kinematic{this, false};
  Tracked<int> constraints{this, kFreezeNone};      // RigidbodyConstraints bits
  Tracked<bool> automatic_center_of_mass{this, true};
  Tracked<Vec3> center_of_mass{this, {0, 0, 0}};    // object-local, used when not automatic
  Tracked<bool> continuous_collision{this, false};  // sweeps fast motion so it cannot tunnel through walls
  Tracked<float> max_angular_velocity{this, 50};    // rad/s
  Tracked<float> sleep_threshold{this, 0.05f};      // below this speed (m/s and rad/s) for 2 s the body sleeps

  // --- State ---
  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;  // rad/s, world axes
  void set_angular_velocity(const Vec3& w);
  Vec3 position() const;           // the object's position as the body has it
  Quat rotation() const;
  Vec3 world_center_of_mass() const;
  // Velocity of the body at a world point.
  Vec3 point_velocity(const Vec3& world_point) const;

  void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
  void add_relative_force(const Vec3& local_force, ForceMode mode = ForceMode::Force);
  void add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode = ForceMode::Force);
  void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void add_relative_torque(const Vec3& local_torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: where to be at the end of the next step (moving things in between).
  // Dynamic bodies: a teleport.
  void move_position(const Vec3& position);
  void move_rotation(const Quat& rotation);

  bool is_sleeping() const;
  void sleep();
  void wake_up();

  // The colliders that make up this body now.
  std::vector<Collider*> colliders() const;
  // Grows each time game code moves the body's object (a teleport): vehicles reset their
  // wheels then.
  uint32_t teleport_count() const { return teleports_; }
  bool in_world() const { return world_ != nullptr; }
  // The Bullet body (null outside a world), for the vehicle package.
  btRigidBody* bullet_body() const { return body_.get(); }

  void on_enable() override;
  void on_disable() override;

 protected:
  // A tracked setting was written: the world looks at this body again before the next step.
  void setting_changed();
  template <class>
  friend class Tracked;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  struct Pending {
    bool has_velocity = false, has_angular = false;
    Vec3 velocity{0, 0, 0}, angular{0, 0, 0};
  };
  PhysicsWorld* world_ = nullptr;
  uint32_t id_ = 0;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> parts_;     // colliders in the compound, in child order
  std::vector<Collider*> members_;   // colliders placed in the compound (shapeless ones too), by registration
  std::vector<Collider*> riders_;    // its triggers: colliders of their own that follow the body
  Vec3 com_local_{0, 0, 0};          // centre of mass in the object's local space (unscaled)
  uint64_t seen_version_ = ~0ull;    // transform version after our last write
  uint64_t settings_key_ = 0;
  bool dirty_ = true;                // compound needs rebuilding
  bool kinematic_in_world_ = false;
  bool in_bullet_ = false;
  uint32_t teleports_ = 0;
  int layer_ = 0;
  Vec3 built_scale_{1, 1, 1};
  bool has_move_target_ = false;
  Vec3 move_position_{0, 0, 0};
  Quat move_rotation_ = quat_identity;
  Pending pending_;
  // Pose before the step (swept trigger tests).
  Vec3 previous_position_{0, 0, 0};
  Quat previous_rotation_ = quat_identity;
  Vec3 previous_velocity_{0, 0, 0};
  Vec3 previous_angular_{0, 0, 0};
  bool queued_ = false;              // on the world's list of bodies to look at
};

}  // namespace offroad
