/*
 * Implements the scalar, vector, colour and rotation helpers on top of glm. The functions keep no
 * state; smooth_damp carries its speed between calls in a variable the caller owns. Public angles
 * are degrees and become radians only where trigonometry is called. The angle helpers build on
 * repeat, and the interpolating ones clamp their factor through clamp01, so they don't
 * extrapolate.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace offroad {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;
// fmod keeps the sign of its input, so -30 stays -30 and is lifted to 330. A tiny negative value
// can round up to exactly 360 in that addition, and the second test brings it back to 0.
float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  return r;
}
}  // namespace

Color Color::lerp(const Color& a, const Color& b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat quat_angle_axis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  // A near-zero axis has no direction and would divide by zero, so it gives no rotation.
  if (len < 1e-9f) return quat_identity;
  return glm::angleAxis(degrees * kDeg, axis / len);
}

Quat quat_from_euler(const Vec3& d) {
  // The rightmost factor acts on a vector first, which gives the order z, x, y. euler_from_quat
  // reads its matrix cells on the assumption of this same order, so change both together.
  return quat_angle_axis(d.y, vec3::up) * quat_angle_axis(d.x, vec3::right) *
         quat_angle_axis(d.z, vec3::forward);
}

Vec3 euler_from_quat(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
  auto R = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the cell slightly outside -1..1, where asin returns NaN.
  float sx = std::clamp(-R(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line and can't be told apart. The
    // whole turn goes to y and z becomes 0.
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  return {wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg)};
}

Quat quat_look_rotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return quat_identity;
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight up or down: pick any right axis.
    r = glm::cross(std::abs(f.z) < 0.9f ? vec3::forward : vec3::right, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat quat_slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

float quat_angle(const Quat& a, const Quat& b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped. The cap at 1 keeps acos from returning NaN after rounding.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) / kDeg;
}

Quat quat_rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
  float angle = quat_angle(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and a limit of 30, the factor is 1/3.
  return glm::slerp(from, to, std::min(1.f, max_degrees / angle));
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
// floor makes negative input wrap upward: repeat(-30, 360) is 330. length must not be zero.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }

float delta_angle(float current, float target) {
  // From 350 to 10 the difference -340 repeats to 20; from 10 to 350 it is 340, which becomes -20.
  float d = repeat(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}

// The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }

float move_towards(float current, float target, float max_delta) {
  if (std::abs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(const Vec3& current, const Vec3& target, float max_delta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  if (dist <= max_delta || dist < 1e-9f) return target;
  return current + d / dist * max_delta;
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
  // Critically damped spring, as game engines usually provide it.
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.f / smooth_time;
  float x = omega * dt;
  // A polynomial approximation of e^-x, which stays between 0 and 1 for any non-negative time
  // step.
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original_to = target;
  float max_change = max_speed * smooth_time;
  // Limiting the distance is what enforces max_speed; the working target then moves closer to
  // current, so the real one is kept in original_to.
  change = std::clamp(change, -max_change, max_change);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step reached or passed the real target; it then lands exactly there and the
  // velocity drops to 0.
  if ((original_to - current > 0.f) == (output > original_to)) {
    output = original_to;
    velocity = dt > 0 ? (output - original_to) / dt : 0.f;
  }
  return output;
}

Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed) {
  Vec3 out;
  // Each axis is damped by itself, so max_speed limits each component and not the length of the
  // velocity.
  for (int i = 0; i < 3; ++i) out[i] = smooth_damp(current[i], target[i], velocity[i], smooth_time, dt, max_speed);
  return out;
}

}  // namespace offroad
