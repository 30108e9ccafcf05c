#pragma once
// The base of every collider. A collider gives its object a shape in the physics world:
// part of the nearest Rigidbody up the hierarchy (its "attached rigid body"), or a static
// shape when there is none. A trigger collider reports overlaps (on_trigger_enter / stay /
// exit) instead of pushing things apart. Its layer is its object's layer.
//
// Disabling the collider, deactivating or destroying its object takes it out of the world
// at once: the colliders it was touching get their exits then, and no further events come.
// Changing a setting at run time (they are Tracked: written like plain fields, they tell
// the world) or moving the object is picked up before the next physics step; a collider
// nobody changes costs the world nothing per step.
#include <cstdint>
#include <memory>

#include "platform/core/core.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/tracked.h"

class btCollisionShape;
class btCollisionObject;

namespace offroad {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  static uint32_t bits_of(float v) {
    uint32_t b;
    static_assert(sizeof b == sizeof v);
    __builtin_memcpy(&b, &v, sizeof b);
    return b;
  }

 public:
  Collider();
  ~Collider() override;

  // --- Settings (registered fields) ---
  Tracked<bool> is_trigger{this, false};
  Tracked<Vec3> center{this, {0, 0, 0}};  // shape centre in the object's local space
  Tracked<float> friction{this, 0.6f};
  Tracked<float> bounciness{this, 0};

  // The rigid body this collider is part of (null for a static collider).
  Rigidbody* attached_rigidbody() const;
  // World-space box around the shape as the physics world has it (zero when not in a world).
  Bounds bounds() const;
  // Casts a ray against this collider alone.
  bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance = kInfinity) const;
  // Whether the collider takes part in the physics world now.
  bool in_world() const { return world_ != nullptr; }

  void on_enable() override;
  void on_disable() override;

 protected:
  // The shape for the given world scale, centred on the collider's origin (`center` is
  // applied by the world). Null when the settings make no valid shape (nothing collides).
  virtual std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) = 0;
  // A short summary of the shape settings; the world rebuilds the shape when it changes.
  virtual uint64_t shape_key() const = 0;
  // Concave shapes (triangle meshes, terrain) can only be static or kinematic.
  virtual bool concave() const { return false; }
  // Whether the shape follows data of another component (a terrain's heights): the world
  // then compares shape_key() every step for this collider.
  virtual bool shape_follows_other_data() const { return false; }
  // A tracked setting was written: the world looks at this collider again before the next step.
  void setting_changed();
  template <class>
  friend class Tracked;
  // Where the shape's origin sits in the object's local space.
  virtual Vec3 shape_origin() const { return center; }
  // A terrain keeps to the world axes whatever its object's rotation and scale.
  virtual bool world_aligned() const { return false; }
  // Hash helper for shape_key().
  static uint64_t mix(uint64_t seed, float value) {
    return (seed ^ static_cast<uint64_t>(bits_of(value))) * 0x100000001b3ull;
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  uint32_t id_ = 0;                      // registration number in the world (ordering of events)
  Rigidbody* body_ = nullptr;            // attached body, resolved by the world
  int child_index_ = -1;                 // index in the body's compound shape
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and triggers
  uint64_t built_key_ = 0;
  uint64_t seen_version_ = ~0ull;        // transform version the world last placed it at
  Vec3 built_scale_{1, 1, 1};
  int built_layer_ = 0;
  bool built_trigger_ = false;
  Vec3 built_center_{0, 0, 0};           // centre, friction and bounciness as placed
  float built_friction_ = 0.6f;
  float built_bounciness_ = 0;
  bool needs_shape_ = true;
  enum class Placement { None, Standalone, Part };
  Placement placement_ = Placement::None;
  // Pose relative to the attached body's frame (triggers of a body, compound parts).
  Vec3 attach_position_{0, 0, 0};
  Quat attach_rotation_ = quat_identity;
  float sweep_size_ = 0;                 // half of the shape's smallest extent
  bool queued_ = false;                  // on the world's list of colliders to look at
  bool reattach_ = false;                // its body may have changed (hierarchy, bodies came or went)
};

}  // namespace offroad
