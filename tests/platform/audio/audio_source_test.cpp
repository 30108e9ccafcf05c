// Audio sources on the silent backend (time passes as it would on a sound card) and on
// SDL2_mixer with SDL's dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_audio.h"
#include "platform/core/core.h"

namespace offroad {
namespace {

// Gives each test a fresh engine with the silent backend installed. Sound positions move on as the
// engine runs its frames, so the tests choose how much time passes and compare positions with a
// tolerance of a few frames.
class NullAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { audio_ = &Audio::install(engine_, AudioKind::Null); }
  void TearDown() override { Audio::uninstall(engine_); }

  // Puts the source on a new object named after the clip, so two calls with the same name give two
  // independent sources. Starting on its own is off by default here, which lets a test decide the
  // moment with Play().
  AudioSource& source(const char* clip_name, bool play_on_awake = false) {
    GameObject& o = engine_.create_object(clip_name);
    auto* s = o.add_component<AudioSource>();
    s->play_on_awake = play_on_awake;
    s->clip = AudioClip::find(clip_name);
    return *s;
  }
  // Real time passes in frames of 1/60 s.
  void run(double seconds) { engine_.run_seconds(seconds); }

  Engine engine_;
  Audio* audio_ = nullptr;
};

TEST_F(NullAudioTest, ClipEndsByItselfAfterItsLengthAndFasterAtHigherPitch) {
  AudioSource& normal = source("checkpoint");  // 0.7 s
  AudioSource& fast = source("checkpoint");
  fast.pitch = 2;
  normal.Play();
  fast.Play();
  EXPECT_TRUE(normal.is_playing());
  // The position counts clip time and not elapsed time: at pitch 2 the same 0.2 s moves the fast
  // source to 0.4. The tolerances allow for a couple of frames of 1/60 s.
  run(0.2);
  EXPECT_NEAR(normal.time(), 0.2f, 0.04f);
  EXPECT_NEAR(fast.time(), 0.4f, 0.06f);
  // Half a second in total: the normal source is at 0.5 of 0.7 s, while the fast one would be at
  // 1.0 and has run out.
  run(0.3);
  EXPECT_TRUE(normal.is_playing());
  EXPECT_FALSE(fast.is_playing());  // 0.35 s at double speed
  // At 0.8 s the normal clip is over too. A finished source goes back to position 0 and gives up
  // its voice.
  run(0.3);
  EXPECT_FALSE(normal.is_playing());
  EXPECT_EQ(normal.time(), 0.f);
  EXPECT_EQ(audio_->voice_count(), 0);
}

TEST_F(NullAudioTest, LoopKeepsPlayingUntilStopped) {
  AudioSource& engine_sound = source("engine_loop");  // 1 s loop
  engine_sound.loop = true;
  engine_sound.Play();
  // Two full rounds of the 1 s clip and half of a third, so the position wraps to 0.5 and does not
  // read 2.5.
  run(2.5);
  EXPECT_TRUE(engine_sound.is_playing());
  EXPECT_NEAR(engine_sound.time(), 0.5f, 0.05f);
  engine_sound.Stop();
  EXPECT_FALSE(engine_sound.is_playing());
  // The source reports the stop at once. A few frames pass before the backend's voices are
  // counted.
  run(0.1);
  EXPECT_EQ(audio_->voice_count(), 0);
}

TEST_F(NullAudioTest, PauseHoldsThePlaceAndListenerPauseHoldsEverySourceButTheExempt) {
  AudioSource& music = source("drive_music");
  AudioSource& ui = source("menu_music");
  ui.ignore_listener_pause = true;
  music.Play();
  ui.Play();
  run(0.5);
  // A pause on the source itself changes what it reports: not playing, but paused. The listener's
  // pause further down freezes the position too, yet leaves is_playing() true.
  music.Pause();
  EXPECT_FALSE(music.is_playing());
  EXPECT_TRUE(music.is_paused());
  float held = music.time();
  run(0.5);
  EXPECT_FLOAT_EQ(music.time(), held);
  music.UnPause();
  EXPECT_TRUE(music.is_playing());

  AudioListener::set_pause(engine_, true);
  float music_at = music.time(), ui_at = ui.time();
  run(0.5);
  EXPECT_TRUE(music.is_playing());  // still playing: the listener holds it
  EXPECT_FLOAT_EQ(music.time(), music_at);
  // The exempt source moves on by the full half second while the listener is paused.
  EXPECT_NEAR(ui.time(), ui_at + 0.5f, 0.05f);
  AudioListener::set_pause(engine_, false);
  run(0.2);
  EXPECT_GT(music.time(), music_at);
}

TEST_F(NullAudioTest, PlayOnAwakeFollowsActivationAndDisablingStops) {
  GameObject& holder = engine_.create_object("Rain");
  // Inactive from the start, so adding the component plays nothing and the clip can be set first.
  // The test leaves play_on_awake alone and so relies on its being on by default.
  holder.set_active(false);
  GameObject& o = engine_.create_object("RainSound", &holder);
  auto* s = o.add_component<AudioSource>();
  s->clip = AudioClip::find("tyre_skid");
  s->loop = true;
  EXPECT_FALSE(s->is_playing());
  // Activating the parent is enough to start a source on its child, and deactivating it stops the
  // sound again.
  holder.set_active(true);
  EXPECT_TRUE(s->is_playing());
  holder.set_active(false);
  EXPECT_FALSE(s->is_playing());
  // A disabled source refuses to play.
  holder.set_active(true);
  // The holder is active again at this point, so the component's own switch is what makes Play()
  // do nothing.
  s->set_enabled(false);
  s->Play();
  EXPECT_FALSE(s->is_playing());
}

TEST_F(NullAudioTest, ListenerVolumeIsClampedAndAServiceLessEngineReadsDefaults) {
  // The volume is held between 0 and 1: 3 becomes 1, and -1 becomes 0.
  AudioListener::set_volume(engine_, 3);
  EXPECT_EQ(AudioListener::volume(engine_), 1.f);
  AudioListener::set_volume(engine_, -1);
  EXPECT_EQ(AudioListener::volume(engine_), 0.f);
  AudioListener::set_volume(engine_, 0.25f);
  EXPECT_EQ(audio_->listener_volume(), 0.25f);

  // An engine without an audio service reads as full volume and not paused, so game code can ask
  // without checking for one.
  Engine bare;
  EXPECT_EQ(AudioListener::volume(bare), 1.f);
  EXPECT_FALSE(AudioListener::pause(bare));
  GameObject& o = bare.create_object("S");
  auto* s = o.add_component<AudioSource>();
  s->clip = AudioClip::find("button_click");
  s->Play();  // no service: the state is still kept
  EXPECT_TRUE(s->is_playing());
}

TEST_F(NullAudioTest, OneShotsPlayBesideTheSourceWithoutBeingItsClip) {
  AudioSource& effects = source("boost");
  effects.Play();
  // Takes a voice of its own beside the source's clip, hence two voices. When the short click
  // ends, one voice is left and the source still counts as playing.
  effects.PlayOneShot(AudioClip::find("button_click"));
  EXPECT_EQ(audio_->voice_count(), 2);
  run(0.2);
  EXPECT_EQ(audio_->voice_count(), 1);  // the click is over
  EXPECT_TRUE(effects.is_playing());
}

TEST(MixerAudioTest, PlaysThroughTheDeviceAndClipsEndOnTheirOwn) {
  Engine engine;
  Audio& audio = Audio::install(engine, AudioKind::Mixer);
  // The installed service can be of another kind than the one asked for, as when no device opens.
  // The cast below is valid only after this check.
  if (audio.kind() != AudioKind::Mixer) GTEST_SKIP() << "no sound device here, not even SDL's dummy driver";
  auto& mixer = static_cast<MixerAudio&>(audio);
  GameObject& o = engine.create_object("Car");
  auto* engine_sound = o.add_component<AudioSource>();
  engine_sound->play_on_awake = false;
  engine_sound->clip = AudioClip::find("engine_loop");
  engine_sound->loop = true;
  engine_sound->Play();
  auto* click = o.add_component<AudioSource>();
  click->play_on_awake = false;
  click->clip = AudioClip::find("button_click");
  click->Play();
  // A starting point for the comparison after the loop: a higher count means that the device
  // really took sound from the mixer in the meantime.
  uint64_t before = mixer.frames_mixed();
  // Real time passes while frames run, as in the game.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  // The device plays in real time, so the loop has to sleep between ticks. Ticks alone would pass
  // in an instant and the click would not have ended.
  while (std::chrono::steady_clock::now() < until) {
    // Set while the loop is already sounding, so the test also covers a change of pitch in
    // mid-play.
    engine_sound->pitch = 1.5f;  // the revs rise
    engine.tick(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  EXPECT_GT(mixer.frames_mixed(), before);
  EXPECT_TRUE(engine_sound->is_playing());
  EXPECT_GT(engine_sound->time(), 0.f);
  EXPECT_FALSE(click->is_playing());  // 70 ms long
  Audio::uninstall(engine);
}

TEST(MixerAudioTest, ClosingAtTheEndOfARunSilencesTheGameAndStartsNoNewSound) {
  Engine engine;
  Audio& audio = Audio::install(engine, AudioKind::Mixer);
  if (audio.kind() != AudioKind::Mixer) GTEST_SKIP() << "no sound device here";
  GameObject& o = engine.create_object("Car");
  auto* engine_sound = o.add_component<AudioSource>();
  engine_sound->play_on_awake = false;
  engine_sound->clip = AudioClip::find("engine_loop");
  engine_sound->loop = true;
  engine_sound->Play();
  engine.tick(1.0 / 60);
  // From here on existing sources may still be stopped and destroyed, but new ones stay silent.
  // The steps below follow the order of a real end: close, the scene's last calls, then uninstall.
  audio.begin_close();
  audio.begin_close();  // twice is once
  auto* horn = o.add_component<AudioSource>();
  horn->play_on_awake = false;
  horn->clip = AudioClip::find("button_click");
  horn->Play();  // too late: not played, and no crash
  engine.tick(1.0 / 60);
  EXPECT_FALSE(horn->is_playing());
  engine_sound->Stop();  // the scene's end stops what still plays
  engine.destroy_immediate(&o);
  Audio::uninstall(engine);  // joins the closing device
}

TEST(MixerAudioTest, ASoundBeyondTheLastFreeChannelEndsInsteadOfHangingOn) {
  Engine engine;
  Audio& audio = Audio::install(engine, AudioKind::Mixer);
  if (audio.kind() != AudioKind::Mixer) GTEST_SKIP() << "no sound device here";
  LogCapture log;
  log.set_forward(false);
  std::vector<AudioSource*> sources;
  // The comparison is <=, so there is one source more than the mixer has channels, and the last
  // one finds none free.
  for (int i = 0; i <= MixerAudio::kChannels; ++i) {
    GameObject& o = engine.create_object("Loop");
    auto* s = o.add_component<AudioSource>();
    s->play_on_awake = false;
    s->loop = true;
    s->clip = AudioClip::find("tyre_skid");
    s->Play();
    sources.push_back(s);
  }
  engine.tick(1.0 / 60);
  EXPECT_TRUE(sources.front()->is_playing());
  EXPECT_FALSE(sources.back()->is_playing());
  EXPECT_TRUE(log.contains("all mixer channels are busy"));
  // A freed channel is used again.
  sources.front()->Stop();
  // The first source has just given up its channel, so the one turned away earlier now gets it and
  // keeps playing after the tick.
  sources.back()->Play();
  engine.tick(1.0 / 60);
  EXPECT_TRUE(sources.back()->is_playing());
  Audio::uninstall(engine);
}

}  // namespace
}  // namespace offroad
