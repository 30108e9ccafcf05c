/*
 * Runs an engine frame by frame and checks how many particles a ParticleSystem holds, how they
 * age, and when it plays or stops. Each test sets public fields on a fresh effect, then lets
 * frames pass. Counts from a steady rate get a tolerance of two; those from bursts and Emit must
 * match exactly.
 */
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/render/render.h"

namespace offroad {
namespace {

struct ParticleTest : ::testing::Test {
  Engine engine;
  ParticleSystem& effect(bool play_on_awake = true) {
    GameObject& o = engine.create_object("Effect");
    auto* ps = o.add_component<ParticleSystem>();
    ps->play_on_awake = play_on_awake;
    // The component may have begun to play inside add_component, before the flag was set, so it is
    // stopped by hand.
    if (!play_on_awake) ps->Stop();
    return *ps;
  }
  // Turns seconds into frames at 60 a second; adding 0.5 rounds to the nearest, so 1.1 s is 66
  // frames.
  void run(double seconds) { engine.run_frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem& ps = effect();
  ps.emission_rate = 50;
  ps.start_lifetime = {1, 1};
  EXPECT_TRUE(ps.is_playing());
  run(0.5);
  EXPECT_NEAR(ps.particle_count(), 25, 2);
  run(1.5);
  EXPECT_NEAR(ps.particle_count(), 50, 2);  // a second's worth stays alive
  ps.Stop();
  EXPECT_FALSE(ps.is_playing());
  EXPECT_TRUE(ps.is_alive());  // the living ones finish
  run(1.1);
  EXPECT_EQ(ps.particle_count(), 0);
  EXPECT_FALSE(ps.is_alive());
}

TEST_F(ParticleTest, BurstsOfAOneShotEffectThenItEnds) {
  ParticleSystem& fireworks = effect(false);
  fireworks.looping = false;
  fireworks.duration = 1;
  fireworks.emission_rate = 0;
  fireworks.bursts = {{0, 80}, {0.5f, 40}};
  fireworks.start_lifetime = {0.8f, 0.8f};
  fireworks.Play();
  run(0.1);
  EXPECT_EQ(fireworks.particle_count(), 80);
  run(0.5);
  // At 0.6 s the second burst, due at 0.5, has joined the first, which lives until 0.8: 80 + 40 =
  // 120.
  EXPECT_EQ(fireworks.particle_count(), 120);
  run(2);
  EXPECT_EQ(fireworks.particle_count(), 0);
  EXPECT_FALSE(fireworks.is_playing());  // done: a one-shot stops by itself
}

TEST_F(ParticleTest, GravityColourAndSizeOverLifetime) {
  ParticleSystem& rain = effect(false);
  rain.world_space = true;
  rain.start_speed = {0, 0};
  rain.gravity_modifier = 1;
  rain.start_lifetime = {2, 2};
  rain.start_size = {1, 1};
  rain.color_over_lifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
  rain.size_over_lifetime = {1, 3};
  rain.shape = ParticleShape::Point;
  rain.Emit(1);
  run(1);
  ASSERT_EQ(rain.particle_count(), 1);
  const Particle& p = rain.particles()[0];
  // Falling from rest for 1 s gives -0.5 * 9.81, about -4.9; the margin allows for stepping by
  // frames. That is half of the 2 s life, so alpha and size stand midway, at 0.5 and 2.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.3f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.05f);
  EXPECT_NEAR(p.size, 2.f, 0.1f);
}

TEST_F(ParticleTest, SwitchedOffEffectsVanishAndSwitchedOnOnesPlay) {
  // As the mud spray of a vehicle: an effect object switched on in mud and off outside.
  GameObject& spray = engine.create_object("MudParticle");
  auto* ps = spray.add_component<ParticleSystem>();
  ps->emission_rate = 100;
  run(0.3);
  EXPECT_GT(ps->particle_count(), 0);
  spray.set_active(false);
  // Holds without another frame being run: switching off clears the particles at once.
  EXPECT_EQ(ps->particle_count(), 0);
  EXPECT_FALSE(ps->is_playing());
  spray.set_active(true);
  EXPECT_TRUE(ps->is_playing());
  // Children follow Play and Stop of the effect's root.
  GameObject& sparks = engine.create_object("Sparks", &spray);
  auto* child = sparks.add_component<ParticleSystem>();
  ps->Stop();
  EXPECT_FALSE(child->is_playing());
  ps->Play();
  EXPECT_TRUE(child->is_playing());
}

TEST_F(ParticleTest, TheQualityPresetCapsParticleCounts) {
  Renderer& r = Renderer::install(engine, RendererKind::Null);
  r.set_quality_level(0);
  ParticleSystem& confetti = effect(false);
  confetti.max_particles = 200;
  confetti.Emit(1000);
  EXPECT_EQ(confetti.particle_count(), 70);  // 35 % of 200 on the low preset
  Renderer::uninstall(engine);
}

}  // namespace
}  // namespace offroad
