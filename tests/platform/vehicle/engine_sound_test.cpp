/*
 * Checks that the engine voice follows the vehicle: silent before ignition, audible at idle,
 * higher and louder under throttle. The fixture adds audio components and a null audio backend to
 * the vehicle engine, and engine_voice hangs a looping source and the sound component on a child
 * of the car. The test then advances time and reads volume and pitch from that source.
 */
#include "platform/audio/audio.h"
#include "platform/vehicle/vehicle_engine_sound.h"
#include "vehicle_test_support.h"

namespace offroad::test {
namespace {

struct EngineSound : VehicleFixture {
  EngineSound() {
    register_audio_components(engine.registry());
    Audio::install(engine, AudioKind::Null);
  }
  AudioSource& engine_voice(VehicleController& car) {
    GameObject& o = engine.create_object("EngineSound", &car.game_object());
    auto* source = o.add_component<AudioSource>();
    source->loop = true;
    source->clip = AudioClip::find("engine_loop");
    o.add_component<VehicleEngineSound>();
    return *source;
  }
};

TEST_F(EngineSound, SilentWhileOffThenRisesInPitchWithTheRevs) {
  ground();
  VehicleController& car = vehicle();
  AudioSource& voice = engine_voice(car);
  run(0.5f);
  EXPECT_EQ(voice.volume, 0.f);  // no ignition, no engine noise

  car.start_engine();
  run(0.5f);
  EXPECT_TRUE(voice.is_playing());
  float idle_pitch = voice.pitch;
  float idle_volume = voice.volume;
  EXPECT_GT(idle_volume, 0.f);
  EXPECT_LE(idle_volume, car.engine_sound_base_volume);

  // With automatic input on, the providers would write the released pedal back over this throttle.
  car.automatic_input = false;
  for (int i = 0; i < 180; ++i) {  // 3 s of full throttle
    car.input.throttle = 1;
    engine.tick(1.0 / 60);
  }
  EXPECT_GT(voice.pitch, idle_pitch + 0.2f);
  EXPECT_GT(voice.volume, idle_volume);

  car.engine_sound_base_volume = 1;  // the rainy night turns the engine up
  run(0.1f);
  EXPECT_GT(voice.volume, idle_volume);
  EXPECT_LE(voice.volume, 1.f);
}

}  // namespace
}  // namespace offroad::test
