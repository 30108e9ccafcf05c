// The rainy night the chase camera turns on: ambient light, night sky, rain, quiet music
// every frame, and the player vehicle's engine at full volume.
#include <gtest/gtest.h>

#include "drive/SetWeather.h"
#include "drive/register_environment_components.h"
#include "platform/audio/audio_source.h"
#include "platform/core/core.h"
#include "platform/render/render_settings.h"
#include "platform/vehicle/vehicle_controller.h"

namespace offroad {
namespace {

// The fixture gives a weather object a sky material, an inactive rain object and a child music
// source, then ticks once so the component has run a frame before the test body starts. The tests
// trigger ChangeWeather directly or by name through the registry and read the outcome from
// RenderSettings, the rain object, the audio sources and the vehicle. The last test builds a bare
// engine of its own, because the fixture fills in the very references whose absence it checks.
class RainyNight : public ::testing::Test {
 protected:
  RainyNight() {
    register_environment_components(engine_.registry());
    GameObject& weather_object = engine_.create_object("Weather");
    weather_ = weather_object.add_component<SetWeather>();
    rain_ = &engine_.create_object("Rain");
    rain_->set_active(false);
    music_object_ = &engine_.create_object("Music", &weather_object);
    music_ = music_object_->add_component<AudioSource>();
    music_->volume = 0.8f;
    night_ = Material::create("sky");
    weather_->nightSkyBox = night_;
    weather_->rain = rain_;
    weather_->bgMusic = music_object_;
    engine_.tick(1.0 / 60);
  }

  Engine engine_;
  SetWeather* weather_ = nullptr;
  GameObject* rain_ = nullptr;
  GameObject* music_object_ = nullptr;
  AudioSource* music_ = nullptr;
  MaterialPtr night_;
};

TEST_F(RainyNight, MusicIsLeftAloneUntilTheWeatherTurns) {
  // These frames come on top of the fixture's own tick. An unchanged 0.8 shows that the per-frame
  // lowering waits for ChangeWeather and does not start with the component.
  engine_.run_frames(5);
  EXPECT_FLOAT_EQ(music_->volume, 0.8f);
  EXPECT_FALSE(rain_->active_self());
}

TEST_F(RainyNight, ChangeWeatherDimsTheSceneAndLowersTheMusicEveryFrame) {
  // Called by name, as the chase camera does 0.5 s after it starts.
  ASSERT_TRUE(engine_.registry().call(*weather_, "ChangeWeather", {}));
  const RenderSettings& look = RenderSettings::current(engine_);
  EXPECT_EQ(look.ambient_light, (Color{0.25f, 0.16f, 0.16f, 0}));
  EXPECT_EQ(look.skybox, night_);
  EXPECT_TRUE(rain_->active_self());
  EXPECT_TRUE(weather_->lowMusic);
  // The volume is written by the frame update and not checked straight after the call, so a tick
  // has to pass before 0.25 can be expected.
  engine_.tick(1.0 / 60);
  EXPECT_FLOAT_EQ(music_->volume, 0.25f);
  music_->volume = 1;  // something else turns it up: the next frame lowers it again
  engine_.tick(1.0 / 60);
  EXPECT_FLOAT_EQ(music_->volume, 0.25f);
}

TEST_F(RainyNight, EnablesItsOwnAudioSource) {
  // The source is added after the fixture's tick, so ChangeWeather cannot depend on a lookup made
  // in an earlier frame.
  auto* own = weather_->game_object().add_component<AudioSource>();
  own->set_enabled(false);
  weather_->ChangeWeather();
  EXPECT_TRUE(own->enabled());
}

TEST_F(RainyNight, PlayerVehicleEngineGoesToFullVolume) {
  GameObject& car = engine_.create_object("V8(Clone)");
  car.set_tag("Player");
  auto* vehicle = car.add_component<VehicleController>();
  // Starts below 1 so that the later check proves a write.
  vehicle->engine_sound_base_volume = 0.6f;
  engine_.tick(1.0 / 60);
  weather_->ChangeWeather();
  EXPECT_FLOAT_EQ(vehicle->engine_sound_base_volume, 1);
}

TEST(RainyNightUnset, WithNothingSetOnlyTheAmbientLightChanges) {
  Engine engine;
  auto* weather = engine.create_object("Weather").add_component<SetWeather>();
  // Taken before the call as the baseline, so the test assumes nothing about the default sky.
  const MaterialPtr sky = RenderSettings::current(engine).skybox;
  weather->ChangeWeather();
  // With lowMusic set and bgMusic empty, these frames run the music step without a source to
  // lower.
  engine.run_frames(3);
  EXPECT_EQ(RenderSettings::current(engine).skybox, sky);
  EXPECT_EQ(RenderSettings::current(engine).ambient_light, (Color{0.25f, 0.16f, 0.16f, 0}));
  EXPECT_TRUE(weather->lowMusic);
}

}  // namespace
}  // namespace offroad
