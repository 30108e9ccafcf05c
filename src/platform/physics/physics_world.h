#pragma once
// The physics world of one engine: a Bullet dynamics world stepped once per engine fixed
// step (Time::fixed_delta_time, one Bullet step, deterministic), the rigid bodies and
// colliders of the live scenes, trigger and collision events and scene queries.
//
// Set up:   PhysicsWorld& world = PhysicsWorld::install(engine);
// Find:     PhysicsWorld* world = PhysicsWorld::find(engine);
//
// In each fixed step, after the components' fixed updates: moved transforms are pushed to
// their bodies, the world steps, dynamic bodies write their pose back, then trigger exits,
// enters and stays (one stay per step while overlapping) and collision enters are sent to
// the enabled components of both objects (and of each collider's rigid-body object when
// that is another object). Fast bodies are swept between steps so they cannot pass through
// a thin trigger without an enter.
//
// Trigger events need a rigid body on at least one side (kinematic counts); two static
// colliders never touch. Layer pairs can be kept apart with set_layer_collision.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btActionInterface;

namespace offroad {

class Collider;
class Rigidbody;

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Adds the world to the engine's services and systems (or returns the one there).
  static PhysicsWorld& install(Engine& engine);
  static PhysicsWorld* find(Engine& engine);

  Engine& engine() const { return engine_; }

  // --- Settings ---
  Vec3 gravity() const;
  void set_gravity(const Vec3& g);
  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
  bool queries_hit_triggers = true;
  void set_layer_collision(int layer_a, int layer_b, bool collide);
  bool layers_collide(int layer_a, int layer_b) const;

  // --- Queries (against the world as of the last step and any moves since) ---
  bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr, float max_distance = kInfinity,
               uint32_t mask = layer_mask::default_raycast,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction, float max_distance = kInfinity,
                                      uint32_t mask = layer_mask::default_raycast,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Whether anything lies between two points (the hit nearest to `start`).
  bool linecast(const Vec3& start, const Vec3& end, RaycastHit* hit = nullptr,
                uint32_t mask = layer_mask::default_raycast,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along a ray; the hit's distance is how far the sphere's centre got.
  bool sphere_cast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                   float max_distance = kInfinity, uint32_t mask = layer_mask::default_raycast,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside a sphere.
  std::vector<Collider*> overlap_sphere(const Vec3& center, float radius, uint32_t mask = layer_mask::all,
                                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // --- Stepping ---
  // One step of `dt` seconds, as the engine's fixed step does (tests and tools).
  void step(float dt);
  int64_t step_count() const { return step_count_; }
  // Pushes pending collider/body changes and moved transforms into the world now
  // (queries and steps do it themselves).
  void sync();

  // --- For the vehicle package and tools ---
  btDiscreteDynamicsWorld& bullet_world();
  // Actions (vehicles) run at the start of every step, before gravity and contacts.
  void add_action(btActionInterface& action);
  void remove_action(btActionInterface& action);
  // The collider a Bullet collision object stands for (for a compound: its child), or null.
  Collider* collider_of(const void* bullet_object, int child_index = -1) const;
  Rigidbody* rigidbody_of(const void* bullet_object) const;
  std::vector<Collider*> colliders() const;
  std::vector<Rigidbody*> rigidbodies() const;

  // System hooks.
  void fixed_step(Engine& engine) override;
  void scene_unloading(Engine& engine, Scene& scene) override;
  void end_frame(Engine& engine) override;

  // The inside (world_state.h), for the physics area's own files.
  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;

  void add_collider(Collider& c);
  void remove_collider(Collider& c, bool notify = true);
  void add_body(Rigidbody& b);
  void remove_body(Rigidbody& b);
  // A tracked setting of the component was written.
  void collider_changed(Collider& c);
  void body_changed(Rigidbody& b);
  // Applies changed settings of a body now (before forces are applied through it).
  void refresh_body(Rigidbody& b);
  Bounds bounds_of(const Collider& c) const;
  bool raycast_collider(const Collider& c, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float max_distance);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int64_t step_count_ = 0;
};

}  // namespace offroad
