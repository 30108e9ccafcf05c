/*
 * Computes world poses on demand by recursing up the parents, with no cached result. World setters
 * convert their value into the parent's space and store it through the local setters, whose
 * touch() raises the version and tells watchers. Each transform also counts the watched transforms
 * in its subtree, so notifications can skip branches without any.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace offroad {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * local_rotation_) : local_rotation_;
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate when a rotated
// child sits under a non-uniformly scaled parent.
Vec3 Transform::lossy_scale() const {
  const Transform* p = parent();
  return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const Vec3& world) {
  const Transform* p = parent();
  set_local_position(p ? p->inverse_transform_point(world) : world);
}

void Transform::set_rotation(const Quat& world) {
  const Transform* p = parent();
  // Solves parent * local = world for local.
  set_local_rotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::transform_point(const Vec3& local) const {
  // Scale, then rotation, then position: with scale 2, no rotation and position (5,0,0), local
  // (1,0,0) becomes (7,0,0).
  Vec3 inParent = local_position_ + local_rotation_ * (local_scale_ * local);
  const Transform* p = parent();
  return p ? p->transform_point(inParent) : inParent;
}

Vec3 Transform::inverse_transform_point(const Vec3& world) const {
  const Transform* p = parent();
  // The parents are undone first, outermost to nearest, then this transform's own steps in
  // reverse: (7,0,0) minus (5,0,0), divided by 2, is (1,0,0) again.
  Vec3 inParent = p ? p->inverse_transform_point(world) : world;
  Vec3 s = local_scale_;
  Vec3 unrotated = glm::inverse(local_rotation_) * (inParent - local_position_);
  // An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
  return {s.x != 0 ? unrotated.x / s.x : 0.f, s.y != 0 ? unrotated.y / s.y : 0.f,
          s.z != 0 ? unrotated.z / s.z : 0.f};
}

// Applies scale and rotation but no position, unlike transform_point; transform_direction leaves
// out scale too.
Vec3 Transform::transform_vector(const Vec3& local) const {
  Vec3 v = local_rotation_ * (local_scale_ * local);
  const Transform* p = parent();
  return p ? p->transform_vector(v) : v;
}

void Transform::look_at(const Vec3& world_target, const Vec3& world_up) {
  Vec3 d = world_target - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (glm::length(d) < 1e-9f) return;
  set_rotation(quat_look_rotation(d, world_up));
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  Quat q = quat_angle_axis(degrees, axis);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    set_local_rotation(local_rotation_ * q);
  else
    set_rotation(q * rotation());
}

void Transform::rotate(const Vec3& euler_degrees, Space space) {
  Quat q = quat_from_euler(euler_degrees);
  if (space == Space::Self)
    set_local_rotation(local_rotation_ * q);
  else
    set_rotation(q * rotation());
}

void Transform::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = quat_angle_axis(degrees, axis);
  // Swings the offset from the point: 180 degrees about the y axis through the origin takes
  // (1,0,0) to (-1,0,0). The object then turns by the same amount.
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::translate(const Vec3& delta, Space space) {
  if (space == Space::Self)
    set_position(position() + transform_direction(delta));
  else
    set_position(position() + delta);
}

Mat4 Transform::local_matrix() const {
  // Same order as transform_point, so matrix and point results agree.
  Mat4 m = glm::translate(Mat4(1.f), local_position_) * glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

Mat4 Transform::local_to_world_matrix() const {
  const Transform* p = parent();
  return p ? p->local_to_world_matrix() * local_matrix() : local_matrix();
}

void Transform::set_watcher(TransformWatcher* watcher) {
  const bool was = watcher_ != nullptr, now = watcher != nullptr;
  watcher_ = watcher;
  // Swapping one watcher for another leaves the number of watched transforms unchanged; only
  // setting the first or clearing the last alters the counts.
  if (was == now) return;
  watched_below_ = now ? watched_below_ + 1 : watched_below_ - 1;
  count_watched_in_parents(now ? 1 : -1);
}

void Transform::count_watched_in_parents(int64_t count) {
  // The sum is made in signed 64 bits so that a negative count can lower the unsigned field.
  for (Transform* p = parent(); p; p = p->parent()) p->watched_below_ = static_cast<uint32_t>(p->watched_below_ + count);
}

void Transform::tell_watchers(bool new_parent) {
  if (watcher_) {
    if (new_parent)
      watcher_->hierarchy_changed(*this);
    else
      watcher_->transform_changed(*this);
  }
  const auto& children = owner_->children();
  for (size_t i = 0; i < children.size(); ++i) {
    Transform& child = children[i]->transform();
    // The count includes the child itself, so 0 means nobody in that branch is listening.
    if (child.watched_below_ != 0) child.tell_watchers(new_parent);
  }
}

uint64_t Transform::world_version() const {
  uint64_t v = version_;
  // The extra 1 per parent makes even a parent at version 0 count: version 3 under parents at 2
  // and 0 gives 3 + 3 + 1 = 7.
  for (const Transform* p = parent(); p; p = p->parent()) v += p->version_ + 1;
  return v;
}

}  // namespace offroad
