#pragma once
// Conversions between the game's math types and Bullet's (inside the physics and vehicle
// areas only). Axes map one to one: x right, y up, z forward.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/math.h"

namespace offroad {

inline btVector3 to_bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 to_vec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion to_bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat to_quat(const btQuaternion& q) { return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z())); }
inline btTransform to_bt(const Vec3& position, const Quat& rotation) {
  return btTransform(to_bt(rotation), to_bt(position));
}

}  // namespace offroad
