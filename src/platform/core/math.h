#pragma once
// Game math on glm. Coordinates follow the usual game convention: x right, y up,
// z forward (left-handed); Euler angles are degrees, applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace offroad {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color lerp(const Color& a, const Color& b, float t);
};

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline constexpr Quat quat_identity{1, 0, 0, 0};

// Rotation from Euler angles in degrees (z, then x, then y).
Quat quat_from_euler(const Vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 euler_from_quat(const Quat& rotation);
// Rotation about an axis by degrees.
Quat quat_angle_axis(float degrees, const Vec3& axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat quat_look_rotation(const Vec3& forward, const Vec3& up = vec3::up);
// Spherical interpolation, t clamped to 0..1.
Quat quat_slerp(const Quat& a, const Quat& b, float t);
// Step from one rotation toward another by at most max_degrees.
Quat quat_rotate_towards(const Quat& from, const Quat& to, float max_degrees);
float quat_angle(const Quat& a, const Quat& b);

float lerp(float a, float b, float t);                // t clamped
float lerp_angle(float a, float b, float t);          // degrees, shortest way
float move_towards(float current, float target, float max_delta);
float delta_angle(float current, float target);       // degrees in (-180, 180]
float smooth_damp(float current, float target, float& velocity, float smooth_time, float delta_time,
                  float max_speed = 1e30f);
Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time,
                 float delta_time, float max_speed = 1e30f);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);     // t clamped
Vec3 move_towards(const Vec3& current, const Vec3& target, float max_delta);
float clamp01(float v);
float repeat(float t, float length);

}  // namespace offroad
