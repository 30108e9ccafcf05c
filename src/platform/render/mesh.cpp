/*
 * Builds triangle meshes from code and keeps their bounds and normals. The make_ functions append
 * vertices and indices through Builder, either face by face or by turning a profile about the y
 * axis with lathe and closing it with disc. They end with apply, so bounds and version match the
 * finished vertices; code that moves vertices afterwards has to call it again. Mesh::primitive
 * maps names to these builders and hands out shared results.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace offroad {

namespace {

constexpr float kPi = 3.14159265f;

// Adds vertices and clockwise triangles.
struct Builder {
  Mesh& m;
  uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
  // A quad a-b-c-d going clockwise seen from its front.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // A flat face: corner at `origin`, edges `u` (left to right) and `v` (bottom to top) seen
  // from the front; the normal is cross(v, u).
  void face(Vec3 origin, Vec3 u, Vec3 v, Vec2 uv_scale = {1, 1}) {
    // Triangle a, b, c faces along cross(v, u + v), which equals cross(v, u), so winding and
    // normal agree. With u = +x and v = +y that gives -z.
    Vec3 n = glm::normalize(glm::cross(v, u));
    uint32_t a = vertex(origin, n, {0, 0});
    uint32_t b = vertex(origin + v, n, {0, uv_scale.y});
    uint32_t c = vertex(origin + u + v, n, uv_scale);
    uint32_t d = vertex(origin + u, n, {uv_scale.x, 0});
    quad(a, b, c, d);
  }
};

// A ring of side quads between two circles about the y axis.
void lathe(Builder& b, const std::vector<Vec2>& profile, int segments, bool smooth_normals = true) {
  // profile: (radius, height) from bottom to top.
  uint32_t start = static_cast<uint32_t>(b.m.positions.size());
  size_t rows = profile.size();
  for (size_t r = 0; r < rows; ++r) {
    Vec2 p = profile[r];
    // Normal of the profile at this row (from the neighbouring points).
    Vec2 prev = profile[r == 0 ? 0 : r - 1], next = profile[r + 1 < rows ? r + 1 : r];
    Vec2 tangent = next - prev;
    // Turning the tangent by 90 degrees points it away from the axis when the profile runs
    // upwards: (0, 2) becomes (1, 0). Equal neighbours give no tangent, so the normal falls back
    // to straight out.
    Vec2 n2 = glm::length(tangent) > 0 ? glm::normalize(Vec2(tangent.y, -tangent.x)) : Vec2(1, 0);
    // One vertex more than segments: the last repeats the first position with u = 1 instead of 0,
    // so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      Vec3 dir(std::sin(a), 0, std::cos(a));
      Vec3 n = smooth_normals ? glm::normalize(dir * n2.x + Vec3(0, n2.y, 0)) : dir;
      b.vertex(dir * p.x + Vec3(0, p.y, 0), n, {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
    }
  }
  uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < rows; ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = start + r * stride + s, c = start + (r + 1) * stride + s;
      // Seen from outside, a larger angle lies to the left: bottom-right, bottom-left,
      // top-left, top-right is clockwise.
      b.quad(a, a + 1, c + 1, c);
    }
}

// A fan with its own rim vertices, as its normals differ from the side wall's. Angles go from +z
// towards +x, clockwise seen from above, so a disc facing down swaps the last two indices.
void disc(Builder& b, float radius, float y, bool facing_up, int segments) {
  Vec3 n = facing_up ? Vec3(0, 1, 0) : Vec3(0, -1, 0);
  uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(b.m.positions.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    b.vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    if (facing_up) b.triangle(centre, first + s, first + s + 1);
    else b.triangle(centre, first + s + 1, first + s);
  }
}

}  // namespace

// Moves the centre by the full matrix and the half sizes by the absolute values of its 3 x 3 part.
// A quarter turn about y makes half sizes (1, 2, 3) into (3, 2, 1). The matrix must be affine, as
// w is dropped.
Aabb Aabb::transformed(const Mat4& m) const {
  Vec3 c = Vec3(m * Vec4(center(), 1));
  Vec3 e = extents();
  Vec3 r(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
  return {c - r, c + r};
}

void Mesh::recalculate_bounds() {
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = {lo, hi};
}

// The cross product is left unnormalised: its length is twice the triangle's area, so large
// triangles count for more. Vertices repeated at one position are not merged, so hard edges and
// seams remain.
void Mesh::recalculate_normals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
}

// An index past the end gives the last submesh: with 2 submeshes, asking for 5 returns the second.
// With an empty list i is ignored.
SubMesh Mesh::submesh(size_t i) const {
  if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  return submeshes[std::min(i, submeshes.size() - 1)];
}

std::shared_ptr<Mesh> Mesh::make_box(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  Builder b{*m};
  Vec3 h = size * 0.5f;
  // Each face: origin at its bottom-left seen from outside, u to the right, v up.
  b.face({-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0});   // back (-z), seen from -z
  b.face({h.x, -h.y, h.z}, {-size.x, 0, 0}, {0, size.y, 0});    // front (+z)
  b.face({-h.x, -h.y, h.z}, {0, 0, -size.z}, {0, size.y, 0});   // left (-x)
  b.face({h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0});    // right (+x)
  b.face({-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z});    // top (+y)
  b.face({-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z});   // bottom (-y)
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  Builder b{*m};
  std::vector<Vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    // Latitude from -90 to +90 degrees, bottom first as lathe expects. With 16 rings that is 17
    // rows, and each pole is a whole row at nearly one point.
    float a = kPi * r / rings - kPi / 2;
    profile.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
  }
  lathe(b, profile, segments);
  // Sphere normals point straight out.
  for (size_t i = 0; i < m->positions.size(); ++i)
    m->normals[i] = glm::length(m->positions[i]) > 0 ? glm::normalize(m->positions[i]) : Vec3(0, 1, 0);
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "cylinder";
  Builder b{*m};
  float h = height / 2;
  lathe(b, {{radius, -h}, {radius, h}}, segments, false);
  disc(b, radius, h, true, segments);
  disc(b, radius, -h, false, segments);
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_capsule(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "capsule";
  Builder b{*m};
  // Half the straight part: the defaults give 2 / 2 - 0.5 = 0.5. A height under two radii gives 0,
  // and the shape becomes a sphere of that radius, taller than asked.
  float half = std::max(height / 2 - radius, 0.f);
  std::vector<Vec2> profile;
  const int cap = 8;
  for (int r = 0; r <= cap; ++r) {
    float a = -kPi / 2 + (kPi / 2) * r / cap;
    profile.emplace_back(std::cos(a) * radius, -half + std::sin(a) * radius);
  }
  // Both loops include the equator, at -half and at half; the quads between these two rows are the
  // straight wall.
  for (int r = 0; r <= cap; ++r) {
    float a = (kPi / 2) * r / cap;
    profile.emplace_back(std::cos(a) * radius, half + std::sin(a) * radius);
  }
  lathe(b, profile, segments);
  for (size_t i = 0; i < m->positions.size(); ++i) {
    Vec3 p = m->positions[i];
    // The nearest point of the axis segment is the cap's centre on a cap and level with p on the
    // wall, so p - c points outwards on both.
    Vec3 c(0, std::clamp(p.y, -half, half), 0);
    Vec3 d = p - c;
    m->normals[i] = glm::length(d) > 0 ? glm::normalize(d) : Vec3(0, p.y > 0 ? 1 : -1, 0);
  }
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_plane(float size, int divisions) {
  auto m = std::make_shared<Mesh>();
  m->name = "plane";
  Builder b{*m};
  // Zero or fewer divisions would break the divisions below.
  divisions = std::max(divisions, 1);
  float h = size / 2;
  for (int z = 0; z <= divisions; ++z)
    for (int x = 0; x <= divisions; ++x) {
      float u = static_cast<float>(x) / divisions, v = static_cast<float>(z) / divisions;
      b.vertex({-h + size * u, 0, -h + size * v}, {0, 1, 0}, {u, v});
    }
  uint32_t stride = static_cast<uint32_t>(divisions + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(divisions); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(divisions); ++x) {
      uint32_t a = z * stride + x;
      // Seen from above (looking down -y with +z up the screen), clockwise is
      // a -> a+stride -> a+stride+1 -> a+1.
      b.quad(a, a + stride, a + stride + 1, a + 1);
    }
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_quad() {
  auto m = std::make_shared<Mesh>();
  m->name = "quad";
  Builder b{*m};
  b.face({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0});
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_wedge() {
  auto m = std::make_shared<Mesh>();
  m->name = "wedge";
  Builder b{*m};
  // A ramp: bottom 1 x 1, height 1 at +z, 0 at -z.
  Vec3 p0{-0.5f, -0.5f, -0.5f}, p1{0.5f, -0.5f, -0.5f}, p2{0.5f, -0.5f, 0.5f}, p3{-0.5f, -0.5f, 0.5f};
  Vec3 p4{-0.5f, 0.5f, 0.5f}, p5{0.5f, 0.5f, 0.5f};
  // The slope's v edge is (0, 1, 1), so its normal has equal parts of +y and -z.
  b.face(p0, p1 - p0, p4 - p0);                       // the slope
  b.face(p2, p3 - p2, p5 - p2);                       // back wall (+z)
  b.face({-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1});  // bottom
  Vec3 ln{-1, 0, 0}, rn{1, 0, 0};
  uint32_t a = b.vertex(p0, ln, {0, 0}), c = b.vertex(p3, ln, {1, 0}), d = b.vertex(p4, ln, {1, 1});
  b.triangle(a, c, d);
  uint32_t e = b.vertex(p1, rn, {1, 0}), f = b.vertex(p2, rn, {0, 0}), g = b.vertex(p5, rn, {0, 1});
  // The right side mirrors the left, so its winding is reversed to face +x.
  b.triangle(e, g, f);
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "cone";
  Builder b{*m};
  // The tip is a ring of radius 0.001, not a single point, and the base lies at y = 0, where the
  // cylinder is centred on the origin.
  lathe(b, {{radius, 0}, {0.001f, height}}, segments);
  disc(b, radius, 0, false, segments);
  m->apply();
  return m;
}

std::shared_ptr<Mesh> Mesh::make_wheel(float radius, float width, int segments) {
  // A tyre with a rounded shoulder and a dished hub, turned so that its axle runs along x.
  auto m = std::make_shared<Mesh>();
  m->name = "wheel";
  Builder b{*m};
  float h = width / 2;
  std::vector<Vec2> tyre = {{radius * 0.62f, -h}, {radius * 0.9f, -h}, {radius, -h * 0.6f}, {radius, h * 0.6f}, {radius * 0.9f, h}, {radius * 0.62f, h}};
  lathe(b, tyre, segments);
  // With width 0.4 the tyre's sides are at 0.2 and the hub discs at 0.16, which sets the hub in.
  disc(b, radius * 0.62f, h * 0.8f, true, segments);
  disc(b, radius * 0.62f, -h * 0.8f, false, segments);
  // Turn y (the lathe axis) into x.
  Quat turn = quat_angle_axis(-90, vec3::forward);
  for (Vec3& p : m->positions) p = turn * p;
  // A pure rotation, so normals turn like positions. apply comes after it, or the bounds would
  // describe the wheel before the turn.
  for (Vec3& n : m->normals) n = turn * n;
  m->apply();
  return m;
}

std::shared_ptr<const Mesh> Mesh::primitive(std::string_view name) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Mesh>> primitives;
  // Held while building, so two threads cannot make the same entry twice. Entries are strong
  // pointers and are not dropped. Aliases are keys of their own: "box" and "cube" give two
  // separate meshes.
  std::lock_guard lock(mutex);
  std::string key(name);
  if (auto it = primitives.find(key); it != primitives.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "box" || name == "cube") m = make_box();
  else if (name == "sphere") m = make_sphere();
  else if (name == "cylinder") m = make_cylinder();
  else if (name == "capsule") m = make_capsule();
  else if (name == "plane") m = make_plane();
  else if (name == "quad") m = make_quad();
  else if (name == "wedge" || name == "ramp") m = make_wedge();
  else if (name == "cone") m = make_cone();
  else if (name == "wheel") m = make_wheel();
  if (!m) return nullptr;
  primitives[key] = m;
  return m;
}

// Keep this in step with the names tested in primitive; nothing ties the two lists together.
std::vector<std::string_view> Mesh::primitive_names() {
  return {"box", "cube", "sphere", "cylinder", "capsule", "plane", "quad", "wedge", "ramp", "cone", "wheel"};
}

}  // namespace offroad
