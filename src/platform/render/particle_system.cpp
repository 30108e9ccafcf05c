/*
 * Simulates particles on the CPU, from emission to death. update() hands each frame's time to
 * step(), which ages and moves the living particles, removes the dead, then advances the emission
 * clock and calls spawn() for the steady rate and the bursts. playing_ governs emission only, so
 * particles outlive a Stop(), while paused_ makes update() freeze everything. The control calls
 * that reach child systems go through for_self_and_children().
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace offroad {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265f / 180.f;

template <class T, class Mix>
T sample(const std::vector<T>& keys, float t, Mix mix) {
  if (keys.size() == 1) return keys[0];
  float x = std::clamp(t, 0.f, 1.f) * (keys.size() - 1);
  size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  return mix(keys[i], keys[i + 1], x - i);
}

}  // namespace

template <class F>
void ParticleSystem::for_self_and_children(F&& f) {
  for (ParticleSystem* p : game_object().get_components_in_children<ParticleSystem>(true)) f(*p);
}

// Resuming from a pause keeps the clock where it was, and a system already playing is left alone.
// Only a stopped system starts a new cycle with its delay; particles still alive from before are
// kept.
void ParticleSystem::play_self() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  cycle_time_ = 0;
  emit_carry_ = 0;
  next_burst_ = 0;
  delay_left_ = start_delay;
}

void ParticleSystem::Play() {
  for_self_and_children([](ParticleSystem& p) { p.play_self(); });
}

void ParticleSystem::Stop() {
  for_self_and_children([](ParticleSystem& p) {
    p.playing_ = false;
    // Without clearing the pause, update() would return early and the remaining particles would
    // hang in the air.
    p.paused_ = false;
  });
}

void ParticleSystem::StopAndClear() {
  for_self_and_children([](ParticleSystem& p) {
    p.playing_ = false;
    p.paused_ = false;
    p.particles_.clear();
  });
}

void ParticleSystem::Pause() {
  for_self_and_children([](ParticleSystem& p) {
    // A stopped system is not paused, so its last particles can still finish.
    if (p.playing_) p.paused_ = true;
  });
}

void ParticleSystem::Clear() {
  for_self_and_children([](ParticleSystem& p) { p.particles_.clear(); });
}

// Acts on this system alone, playing or not; update() then keeps stepping while particles live.
void ParticleSystem::Emit(int count) { spawn(count); }

void ParticleSystem::Simulate(float seconds) {
  // In small steps, as frames would.
  while (seconds > 0) {
    // 0.05 s runs as a step of 1/30 s and one of the remaining 1/60 s. step() is called directly,
    // so a pause does not hold it back.
    float dt = std::min(seconds, 1.f / 30.f);
    step(dt);
    seconds -= dt;
  }
}

// A one-shot system stays in playing_ after its duration until its last particle dies, so the
// cycle time has to be checked too.
bool ParticleSystem::is_emitting() const {
  return playing_ && !paused_ && (looping || cycle_time_ < duration);
}

void ParticleSystem::on_enable() {
  if (play_on_awake) play_self();
}

void ParticleSystem::on_disable() {
  // A switched-off effect vanishes, as players expect of mud spray when leaving the mud.
  playing_ = false;
  paused_ = false;
  particles_.clear();
}

void ParticleSystem::update() {
  if (paused_) return;
  if (!playing_ && particles_.empty()) return;
  step(time().delta_time);
}

float ParticleSystem::random_in(Vec2 range) {
  std::uniform_real_distribution<float> d(0, 1);
  return range.x + (range.y - range.x) * d(random_);
}

// Adds at most `count` particles, fewer when the cap is near. With max_particles 1000 and a scale
// of 0.5 the cap is 500, so at 480 alive a request for 50 adds 20. A negative scale means the
// renderer's preset decides, or 1 if there is no renderer. The cap is at least 1, so low quality
// never silences an effect entirely.
void ParticleSystem::spawn(int count) {
  float scale = quality_scale_;
  if (scale < 0) {
    Renderer* r = engine().services().get<Renderer>();
    scale = r ? r->quality().particle_scale : 1;
  }
  int cap = std::max(1, static_cast<int>(std::ceil(max_particles * std::clamp(scale, 0.05f, 1.f))));
  count = std::min(count, cap - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  std::uniform_real_distribution<float> unit(0, 1);
  const Transform& t = transform();
  Mat4 to_world = t.local_to_world_matrix();
  Quat rotation = t.rotation();
  for (int i = 0; i < count; ++i) {
    Particle p;
    Vec3 local_pos(0), local_dir(0, 1, 0);
    float a = unit(random_) * 6.2831853f;
    switch (shape) {
      case ParticleShape::Cone: {
        float spread = shape_angle * kDegToRad * std::sqrt(unit(random_));
        // The square root spreads points evenly over the disc; a plain random radius would crowd
        // them at the centre.
        float r = shape_radius * std::sqrt(unit(random_));
        local_pos = Vec3(std::cos(a) * r, 0, std::sin(a) * r);
        local_dir = Vec3(std::cos(a) * std::sin(spread), std::cos(spread), std::sin(a) * std::sin(spread));
        break;
      }
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        // A uniform height on the unit sphere gives evenly spread directions, and the cube root
        // below fills the volume evenly.
        float z = unit(random_) * 2 - 1;
        if (shape == ParticleShape::Hemisphere) z = std::abs(z);
        float s = std::sqrt(std::max(0.f, 1 - z * z));
        local_dir = Vec3(std::cos(a) * s, z, std::sin(a) * s);
        local_pos = local_dir * shape_radius * std::cbrt(unit(random_));
        break;
      }
      case ParticleShape::Box:
        local_pos = (Vec3(unit(random_), unit(random_), unit(random_)) - Vec3(0.5f)) * shape_box;
        local_dir = Vec3(0, 1, 0);
        break;
      case ParticleShape::Circle:
        local_pos = Vec3(std::cos(a), 0, std::sin(a)) * shape_radius * std::sqrt(unit(random_));
        // A point exactly at the centre has no direction to normalize, so it takes +x.
        local_dir = glm::length(local_pos) > 0 ? glm::normalize(local_pos) : Vec3(1, 0, 0);
        break;
      case ParticleShape::Point:
        local_dir = Vec3(0, 1, 0);
        break;
    }
    float speed = random_in(start_speed);
    if (world_space) {
      p.position = Vec3(to_world * Vec4(local_pos, 1));
      // The position takes the object's scale through the matrix, but the velocity is only
      // rotated, so speed does not change with scale.
      p.velocity = rotation * local_dir * speed;
    } else {
      p.position = local_pos;
      p.velocity = local_dir * speed;
    }
    // The lower bound keeps the division by lifetime in step() valid.
    p.lifetime = std::max(0.01f, random_in(start_lifetime));
    p.start_size = random_in(start_size);
    p.size = p.start_size;
    p.rotation = random_in(start_rotation);
    p.rotation_speed = random_in(rotation_speed);
    p.start_color = start_color;
    if (!random_colors.empty()) {
      std::uniform_int_distribution<size_t> pick(0, random_colors.size() - 1);
      p.start_color = random_colors[pick(random_)];
    }
    p.color = p.start_color;
    particles_.push_back(p);
  }
}

// Existing particles are handled before emission, so a new particle first ages and moves in the
// next step.
void ParticleSystem::step(float dt) {
  if (dt <= 0) return;
  // Age and move what is there.
  Vec3 gravity(0, -kGravity * gravity_modifier, 0);
  // Local particles need world-down expressed in the object's own axes, or a tilted object would
  // make them fall sideways.
  if (!world_space && gravity_modifier != 0) gravity = glm::inverse(transform().rotation()) * gravity;
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor of 0 stops a long step from reversing
  // it.
  float keep = drag > 0 ? std::max(0.f, 1 - drag * dt) : 1;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.rotation_speed * dt;
    float life = p.age / p.lifetime;
    p.color = p.start_color;
    if (!color_over_lifetime.empty()) {
      Color k = sample(color_over_lifetime, life, [](const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); });
      p.color = {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
    }
    p.size = p.start_size;
    if (!size_over_lifetime.empty()) p.size *= sample(size_over_lifetime, life, [](float a, float b, float t) { return a + (b - a) * t; });
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (!playing_) return;
  if (delay_left_ > 0) {
    delay_left_ -= dt;
    if (delay_left_ > 0) return;
    // Only the time past the delay counts: 0.01 s left and a step of 0.03 s leave 0.02 s for
    // emission.
    dt = -delay_left_;
  }
  float before = cycle_time_;
  cycle_time_ += dt;
  float cycle = std::max(duration, 0.01f);
  // Emission over time.
  float emitting_dt = dt;
  // A one-shot cycle of 1 s that stood at 0.98 emits for only 0.02 s of a 0.05 s step, and for
  // none after that.
  if (!looping && cycle_time_ > cycle) emitting_dt = std::max(0.f, cycle - before);
  // Fractions carry over between steps: a rate of 10 over 0.25 s makes 2.5, so 2 spawn now and 0.5
  // waits.
  emit_carry_ += emission_rate * emitting_dt;
  int n = static_cast<int>(emit_carry_);
  emit_carry_ -= n;
  if (n > 0) spawn(n);
  // Bursts at their time in the cycle.
  std::vector<Vec2> sorted = bursts;
  // next_burst_ counts in time order, whereas the bursts may be listed in any order.
  std::sort(sorted.begin(), sorted.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
  while (next_burst_ < sorted.size() && sorted[next_burst_].x <= std::min(cycle_time_, cycle)) {
    spawn(static_cast<int>(sorted[next_burst_].y));
    ++next_burst_;
  }
  if (cycle_time_ >= cycle) {
    if (looping) {
      // The overshoot is kept, so 5.02 s in a 5 s cycle becomes 0.02 s, and bursts due by then
      // fire in this same step.
      cycle_time_ = std::fmod(cycle_time_, cycle);
      next_burst_ = 0;
      while (next_burst_ < sorted.size() && sorted[next_burst_].x <= cycle_time_) {
        spawn(static_cast<int>(sorted[next_burst_].y));
        ++next_burst_;
      }
    } else if (particles_.empty()) {
      playing_ = false;  // a one-shot effect ends when its last particle dies
    }
  }
}

}  // namespace offroad
