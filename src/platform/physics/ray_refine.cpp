/*
 * Clips a ray segment against a box in the box's own space, where the faces lie on the axes, and
 * turns the face normal back to world space. Both public functions end in the same slab test and
 * differ in what they accept: one corrects a hit that is already known and looks inside compounds,
 * the other tests a lone box from scratch.
 */
#include "platform/physics/ray_refine.h"

#include <algorithm>
#include <limits>

namespace offroad {

namespace {

// Slab test in the box's own frame.
bool ray_box(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
             btScalar& fraction, btVector3& normal) {
  const btTransform inv = pose.inverse();
  const btVector3 a = inv(from), b = inv(to);
  const btVector3 d = b - a;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by zero, so it only has to lie between
    // them.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    // With half size 1, from x = -3 to x = 1, t0 is 0.5 and t1 is 1: the ray enters halfway,
    // through the -x face.
    btScalar t0 = (-half[i] - a[i]) / d[i];
    btScalar t1 = (half[i] - a[i]) / d[i];
    btScalar s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // starts inside: no surface crossed
  fraction = enter;
  btVector3 local(0, 0, 0);
  local[axis] = sign;
  normal = pose.getBasis() * local;
  return true;
}

}  // namespace

bool refine_ray_hit(const btCollisionObject& object, int child, const btVector3& from, const btVector3& to,
                    btScalar& fraction, btVector3& normal) {
  const btCollisionShape* shape = object.getCollisionShape();
  btTransform pose = object.getWorldTransform();
  if (shape && shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // True with fraction and normal untouched means the caller's existing hit stands.
    if (child < 0 || child >= compound->getNumChildShapes()) return true;
    pose = pose * compound->getChildTransform(child);
    shape = compound->getChildShape(child);
  }
  if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
  return ray_box(*static_cast<const btBoxShape*>(shape), pose, from, to, fraction, normal);
}

bool ray_hits_box_object(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                         btScalar& fraction, btVector3& normal, bool& is_box) {
  const btCollisionShape* shape = object.getCollisionShape();
  is_box = shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (!is_box) return false;
  return ray_box(*static_cast<const btBoxShape*>(shape), object.getWorldTransform(), from, to, fraction, normal);
}

}  // namespace offroad
