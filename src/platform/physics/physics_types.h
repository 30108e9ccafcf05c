#pragma once
// Small shared physics types: layer masks, query options, ray hits, contacts, bounds.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace offroad {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Layers are the game object layers 0..31; a mask has bit n set for layer n.
inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;  // objects on it are skipped by default queries
namespace layer_mask {
inline constexpr uint32_t all = ~0u;
inline constexpr uint32_t default_raycast = ~(1u << kIgnoreRaycastLayer);
constexpr uint32_t of(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
}  // namespace layer_mask

// Whether a query reports trigger colliders: as the world's queries_hit_triggers says,
// never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};

// What a ray or shape cast hit. The pointers stay valid while the collider exists (use the
// hit at once; keep a Handle to hold on to it).
struct RaycastHit {
  Vec3 point{0, 0, 0};   // world point of the hit
  Vec3 normal{0, 1, 0};  // surface normal there, facing the query
  float distance = 0;    // along the query direction from its origin
  Collider* collider = nullptr;
  int triangle_index = -1;  // for mesh and terrain colliders

  Rigidbody* rigidbody() const;
  GameObject* game_object() const;  // the collider's object
  Transform* transform() const;
};

// One point of contact, as seen by the object receiving the event.
struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // points from the other collider toward this one
  float separation = 0;  // negative when the shapes overlap
  Collider* this_collider = nullptr;
  Collider* other_collider = nullptr;
};

// A collision as seen by the object receiving on_collision_enter: everything names the
// other side of the contact.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // its rigid body (null for a static collider)
  GameObject* game_object = nullptr; // its rigid body's object, else the collider's object
  Collider* this_collider = nullptr;
  Vec3 relative_velocity{0, 0, 0};   // velocity of the other side relative to this one
  Vec3 impulse{0, 0, 0};             // total impulse the solver applied to this side
  std::vector<ContactPoint> contacts;

  Vec3 normal() const { return contacts.empty() ? Vec3(0, 1, 0) : contacts.front().normal; }
  Transform* transform() const;
};

}  // namespace offroad
