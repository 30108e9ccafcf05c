#pragma once
// Billboard particles: mud and water spray from the wheels, confetti and fireworks at the
// finish, rain. The simulation runs in game time with the component's update, so effects
// pause with the game and behave the same in headless runs; the renderer only draws them.
//
// Emission comes out of the shape along the object's local up axis (y). Ranges are
// [min, max] pairs picked at random for each particle.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace offroad {

enum class ParticleShape { Cone = 0, Sphere = 1, Hemisphere = 2, Box = 3, Point = 4, Circle = 5 };

struct Particle {
  Vec3 position{0, 0, 0};   // world space, or local with world_space false
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
  float start_size = 1;
  float rotation = 0;       // degrees
  float rotation_speed = 0;
  Color start_color;
  Color color;              // after colour over life
  float size = 1;           // after size over life
};

class ParticleSystem : public Component {
 public:
  // Main.
  bool play_on_awake = true;
  bool looping = true;
  float duration = 5;
  float start_delay = 0;
  Vec2 start_lifetime{5, 5};
  Vec2 start_speed{5, 5};
  Vec2 start_size{1, 1};
  Vec2 start_rotation{0, 0};        // degrees
  Vec2 rotation_speed{0, 0};        // degrees a second
  Color start_color{1, 1, 1, 1};
  std::vector<Color> random_colors; // when set, each particle takes one of these
  float gravity_modifier = 0;       // times 9.81 m/s^2 down
  float drag = 0;                   // velocity lost per second (fraction)
  int max_particles = 1000;
  bool world_space = false;         // particles stay where they were emitted
  // Emission.
  float emission_rate = 10;         // particles a second
  std::vector<Vec2> bursts;         // [time in the cycle, count]
  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shape_angle = 25;           // cone half angle, degrees
  float shape_radius = 1;
  Vec3 shape_box{1, 1, 1};
  // Over the lifetime (keys spread evenly from birth to death).
  std::vector<Color> color_over_lifetime;  // multiplies the start colour
  std::vector<float> size_over_lifetime;   // multiplies the start size
  // Drawing.
  TexturePtr texture = Texture::find("particle_soft");
  bool additive = false;
  float stretch = 0;                // > 0: stretched along the velocity (rain, sparks)

  // Control (children's systems follow, as an effect's parts should).
  void Play();
  void Stop();           // stops emitting; living particles finish
  void StopAndClear();
  void Pause();
  void Clear();
  void Emit(int count);
  void Simulate(float seconds);

  bool is_playing() const { return playing_ && !paused_; }
  bool is_paused() const { return paused_; }
  bool is_emitting() const;
  bool is_alive() const { return playing_ || !particles_.empty(); }
  int particle_count() const { return static_cast<int>(particles_.size()); }
  float cycle_time() const { return cycle_time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // The share of particles the quality preset allows (1 at the highest).
  void set_quality_scale(float scale) { quality_scale_ = scale; }

  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void play_self();
  void step(float dt);
  void spawn(int count);
  template <class F>
  void for_self_and_children(F&& f);
  float random_in(Vec2 range);

  std::vector<Particle> particles_;
  std::minstd_rand random_{std::random_device{}()};
  bool playing_ = false;
  bool paused_ = false;
  float cycle_time_ = 0;
  float delay_left_ = 0;
  float emit_carry_ = 0;
  size_t next_burst_ = 0;
  float quality_scale_ = -1;  // -1: ask the renderer
};

}  // namespace offroad
