#pragma once
// Position, rotation and scale of a game object, local to its parent. World values are
// computed through the parent chain.
#include <cstdint>

#include "platform/core/math.h"

namespace offroad {

class GameObject;
class Transform;

enum class Space { Self, World };

// Hears of changes to the transforms it watches, so that a system (physics) looks only at
// what changed instead of at everything it holds. A transform has at most one watcher.
class TransformWatcher {
 public:
  // The world pose of `t` may have changed: it or a parent moved, or it moved in the
  // hierarchy. Called at each change; several per frame are usual.
  virtual void transform_changed(Transform& t) = 0;
  // The layer of `t`'s object changed.
  virtual void layer_changed(Transform& t) = 0;
  // `t` or a parent has a new parent (transform_changed is not called as well).
  virtual void hierarchy_changed(Transform& t) { transform_changed(t); }

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& game_object() const { return *owner_; }
  Transform* parent() const;

  // Local (relative to the parent).
  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) { local_position_ = p; touch(); }
  void set_local_rotation(const Quat& r) { local_rotation_ = glm::normalize(r); touch(); }
  void set_local_scale(const Vec3& s) { local_scale_ = s; touch(); }
  Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
  void set_local_euler_angles(const Vec3& degrees) { set_local_rotation(quat_from_euler(degrees)); }

  // World.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  Vec3 euler_angles() const { return euler_from_quat(rotation()); }
  void set_euler_angles(const Vec3& degrees) { set_rotation(quat_from_euler(degrees)); }
  void set_position_and_rotation(const Vec3& p, const Quat& r) { set_position(p); set_rotation(r); }

  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }
  void set_forward(const Vec3& f) { set_rotation(quat_look_rotation(f, vec3::up)); }

  void look_at(const Vec3& world_target, const Vec3& world_up = vec3::up);
  void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void rotate(const Vec3& euler_degrees, Space space = Space::Self);
  void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
  void translate(const Vec3& delta, Space space = Space::Self);

  Vec3 transform_point(const Vec3& local) const;
  Vec3 inverse_transform_point(const Vec3& world) const;
  Vec3 transform_direction(const Vec3& local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  Vec3 transform_vector(const Vec3& local) const;

  Mat4 local_matrix() const;
  Mat4 local_to_world_matrix() const;

  // Grows whenever this transform or one of its parents changes: physics and renderer
  // compare it with what they saw last to notice moves made by game code.
  uint64_t world_version() const;
  uint64_t version() const { return version_; }

  // The watcher told of this transform's changes (null: none). Whoever sets one clears it
  // before it goes away.
  void set_watcher(TransformWatcher* watcher);
  TransformWatcher* watcher() const { return watcher_; }

 private:
  friend class GameObject;
  void touch() {
    ++version_;
    if (watched_below_ != 0) tell_watchers(false);
  }
  // Tells the watchers at and below this transform that their world pose (or with
  // `new_parent`, their place in the hierarchy) may have changed.
  void tell_watchers(bool new_parent);
  // Moves `count` watched transforms in or out of the subtrees of the parents.
  void count_watched_in_parents(int64_t count);

  GameObject* owner_;
  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_ = quat_identity;
  Vec3 local_scale_{1, 1, 1};
  uint64_t version_ = 0;
  TransformWatcher* watcher_ = nullptr;
  // Watched transforms in this subtree, this one included: a move of an unwatched subtree
  // costs nothing more than the counter.
  uint32_t watched_below_ = 0;
};

}  // namespace offroad
