// The settings panel and the menu's audio helpers: volumes, the recommended toggle, the
// graphics level, the boost sound, the song cycler, debounced buttons and the back key.
#include "menu/ButtonClicks.h"
#include "menu/MusicHandler.h"
#include "menu/Quit.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "rewards_fixture.h"

namespace offroad::test {
namespace {

// Drives the real settings panel through its sliders, toggles and buttons, then reads each result
// back from the widgets, the stored preferences or the sound manager's two audio sources. Most
// tests call open() first, because the helpers dereference widgets of the loaded menu without a
// null check. Values meant to be restored are stored before open(), and values the player changes
// are set after it. The song, debounce and back-key tests add their own component to a live object
// and run a frame before relying on it.
class SettingsTest : public RewardsTest {
 protected:
  // The test framework constructs the fixture before it calls SetUp, so the flag is already set
  // when any set-up code runs.
  SettingsTest() { settings_active = true; }
  Slider& slider(const std::string& name) { return *at("Canvas/Settings/Card/" + name + "/Slider")->get_component<Slider>(); }
  Toggle& recommended() { return *at("Canvas/Settings/Card/Recommended/Toggle")->get_component<Toggle>(); }
  SoundsManager& sounds() { return *SoundsManager::Instance(engine()); }
  int quality() { return engine().services().get<Renderer>()->quality_settings().level(); }
};

TEST_F(SettingsTest, FirstLaunchShowsFullVolumesAndPlaysBothChannelsAtFull) {
  open();
  sounds().Init();
  EXPECT_FLOAT_EQ(slider("Sounds").value(), 1);
  EXPECT_FLOAT_EQ(slider("Music").value(), 1);
  EXPECT_FLOAT_EQ(sounds().SourceAudio_sounds->volume, 1);
  EXPECT_FLOAT_EQ(sounds().SourceAudio_music->volume, 1);
  EXPECT_TRUE(sounds().SourceAudio_music->is_playing());
  EXPECT_EQ(text("Canvas/Settings/Card/Version"), engine().app().version);
}

TEST_F(SettingsTest, StoredVolumesComeBackOnTheSlidersAndChannels) {
  prefs().set_float("SoundsVolume", 0.3f);
  prefs().set_float("MusicVolume", 0.6f);
  prefs().set_float("SteerSenstivity", 1.5f);
  open();
  EXPECT_FLOAT_EQ(slider("Sounds").value(), 0.3f);
  EXPECT_FLOAT_EQ(slider("Music").value(), 0.6f);
  EXPECT_FLOAT_EQ(slider("Steering").value(), 1.5f);
  EXPECT_FLOAT_EQ(sounds().SourceAudio_sounds->volume, 0.3f);
  EXPECT_FLOAT_EQ(sounds().SourceAudio_music->volume, 0.6f);
}

TEST_F(SettingsTest, MovingASliderTurnsTheRecommendedToggleOff) {
  open();
  click("Canvas/Settings/Card/Recommended/Toggle");
  ASSERT_TRUE(recommended().is_on());
  EXPECT_EQ(prefs().get_int("RecomendedTiltSenstivity"), 1);

  // A value set from code has to reach the same change handling as a drag: it switches the toggle
  // off, stores 0 for it, saves the volume and adjusts the playing source.
  slider("Music").set_value(0.25f);
  EXPECT_FALSE(recommended().is_on());
  EXPECT_EQ(prefs().get_int("RecomendedTiltSenstivity"), 0);
  EXPECT_FLOAT_EQ(prefs().get_float("MusicVolume"), 0.25f);
  EXPECT_FLOAT_EQ(sounds().SourceAudio_music->volume, 0.25f);

  slider("Sounds").set_value(0.5f);
  slider("Steering").set_value(1.8f);
  EXPECT_FLOAT_EQ(prefs().get_float("SoundsVolume"), 0.5f);
  EXPECT_FLOAT_EQ(prefs().get_float("SteerSenstivity"), 1.8f);

  // Recommended again: everything back to 1; the steering slider stays where it is.
  click("Canvas/Settings/Card/Recommended/Toggle");
  // Recommended moves the volume sliders itself. Those moves must not count as the player's, or
  // the toggle would switch itself off again at once.
  EXPECT_TRUE(recommended().is_on());
  EXPECT_FLOAT_EQ(slider("Music").value(), 1);
  EXPECT_FLOAT_EQ(slider("Sounds").value(), 1);
  EXPECT_FLOAT_EQ(sounds().SourceAudio_music->volume, 1);
  // The stored steering value and its slider part here: the preference goes from 1.8 to 1 while
  // the slider still shows 1.8.
  EXPECT_FLOAT_EQ(prefs().get_float("SteerSenstivity"), 1);
  EXPECT_FLOAT_EQ(slider("Steering").value(), 1.8f);
  click("Canvas/Settings/Card/Recommended/Toggle");
  EXPECT_EQ(prefs().get_int("RecomendedTiltSenstivity"), 0);
}

TEST_F(SettingsTest, GraphicsButtonsSetThePresetAtOnceAndKeepTheChoice) {
  open();
  click("Canvas/Settings/Card/Graphics/Buttons/High");
  EXPECT_EQ(quality(), 2);
  // "Quality" is not the level: it reads 1 although the High preset is level 2.
  EXPECT_EQ(prefs().get_int("Quality"), 1);
  EXPECT_TRUE(active("Canvas/Settings/Card/Graphics/Buttons/High/Selected"));
  click("Canvas/Settings/Card/Graphics/Buttons/Low");
  EXPECT_EQ(quality(), 0);  // a lower level after a higher one takes effect
  // Each level has its own key holding 1 or 0, so choosing Low must also clear the key that High
  // had set.
  EXPECT_EQ(prefs().get_int("QualityLevel0"), 1);
  EXPECT_EQ(prefs().get_int("QualityLevel2"), 0);
  EXPECT_FALSE(active("Canvas/Settings/Card/Graphics/Buttons/High/Selected"));
  EXPECT_TRUE(log.contains("current settings: 2"));
  click("Canvas/Settings/Card/Graphics/Buttons/Medium");
  // Forces the renderer to level 0 without touching the preferences, so the 1 read afterwards can
  // only come from ApplySettings restoring the stored Medium choice.
  engine().services().get<Renderer>()->quality_settings().set_level(0);
  at("Canvas/Settings")->get_component<menu::Settings>()->ApplySettings();  // as vehicle selection does
  EXPECT_EQ(quality(), 1);
}

TEST_F(SettingsTest, StoppingTheBoostLeavesAClickPlaying) {
  open();
  SoundsManager& sm = sounds();
  sm.PlayButtonSound();
  // Click and boost share one audio source, so stopping the boost has to look at which clip is
  // loaded; a plain stop would cut the click short.
  sm.StopNitroSound();
  EXPECT_TRUE(sm.SourceAudio_sounds->is_playing());
  EXPECT_EQ(sm.SourceAudio_sounds->clip, sm.ButtonClip);
  sm.PlayNitroSound();
  EXPECT_EQ(sm.SourceAudio_sounds->clip, sm.NITRO);  // one clip at a time
  sm.StopNitroSound();
  EXPECT_FALSE(sm.SourceAudio_sounds->is_playing());
}

TEST_F(SettingsTest, MenuAndDriveMusicComeFromTheirOwnLists) {
  open();
  SoundsManager& sm = sounds();
  // The menu list holds several clips, so one switch could hit the right list by luck; ten rounds
  // make that unlikely. rfind with position 0 returns 0 only if the name starts with the prefix.
  for (int i = 0; i < 10; ++i) {
    sm.ToGamePlay();
    EXPECT_EQ(sm.SourceAudio_music->clip->name().rfind("drive_music", 0), 0u) << sm.SourceAudio_music->clip->name();
    sm.ToMainMenu();
    EXPECT_EQ(sm.SourceAudio_music->clip->name().rfind("menu_music", 0), 0u);
  }
  EXPECT_GE(sm.SourceAudio_music->clip->length(), 30.f);  // the generated loops, not the built-in ones
  // With no menu songs left there is nothing to choose, and the current clip must stay instead of
  // an empty list being indexed.
  sm.MainMenuBGs.clear();
  AudioClipPtr playing = sm.SourceAudio_music->clip;
  sm.ToMainMenu();
  EXPECT_EQ(sm.SourceAudio_music->clip, playing);
}

TEST_F(SettingsTest, ASceneWithoutASoundManagerGetsOneFromTheTemplate) {
  engine().scenes().register_scene("Bare", [](Scene&, std::string&) { return true; });
  ASSERT_TRUE(play->load_scene("Bare"));
  // The static pointer may still refer to the manager of an earlier scene. Clearing it forces
  // Instance() to find or build one for the bare scene.
  SoundsManager::_instance = nullptr;
  SoundsManager* made = SoundsManager::Instance(engine());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->game_object().name(), "SoundsManager");
  EXPECT_EQ(made->MainMenuBGs.size(), 3u);
  EXPECT_EQ(SoundsManager::Instance(engine()), made);
}

TEST_F(SettingsTest, TheFourthSongChangeComesBackToTheFirstSong) {
  open();
  GameObject& o = engine().create_object("Songs");
  auto* source = o.add_component<AudioSource>();
  // Keeps the source from starting by itself, so the playback seen after the first frame is the
  // handler's doing.
  source->play_on_awake = false;
  auto* songs = o.add_component<MusicHandler>();
  songs->songs = {AudioClip::find("menu_music"), AudioClip::find("menu_music_2"), AudioClip::find("menu_music_3")};
  play->frames(1);
  EXPECT_EQ(source->clip, songs->songs[0]);
  EXPECT_TRUE(source->is_playing());
  // With three songs, four changes make one full round plus one step, which ends on index 1. The
  // two further changes below make six, two full rounds, and so return to song 0.
  for (int change = 1; change <= 4; ++change) songs->songChange();
  EXPECT_EQ(songs->i, 1);
  EXPECT_EQ(source->clip, songs->songs[1]);
  songs->songChange();
  songs->songChange();
  EXPECT_EQ(source->clip, songs->songs[0]);
}

TEST_F(SettingsTest, ADebouncedButtonIgnoresASecondClickWithinItsWait) {
  open();
  Button* button = at("Canvas/Settings/Card/Close")->get_component<Button>();
  int clicks = 0;
  button->add_click_listener([&] { ++clicks; });
  // Removes the panel's own close action but not the listener added above, which is kept
  // separately and still counts clicks.
  button->on_click.clear();  // keep the panel open
  button->game_object().add_component<ButtonClicks>();
  play->frames(1);
  EXPECT_TRUE(button->click());
  play->wait(0.2);
  // Refused 0.2 s after the first click, while the next one at 0.4 s is accepted. The refused
  // click does not restart the wait, or the third, only 0.2 s after it, would be refused as well.
  EXPECT_FALSE(button->click());
  play->wait(0.2);
  EXPECT_TRUE(button->click());
  EXPECT_EQ(clicks, 2);
}

TEST_F(SettingsTest, TheBackKeyOpensTheExitFlowThenQuits) {
  open();
  GameObject& panel = engine().create_object("ExitPanel");
  panel.set_active(false);
  GameObject& o = engine().create_object("Back");
  auto* back = o.add_component<Quit>();
  back->exit_panel = &panel;
  back->exit_flow = {UiBinding{Handle<GameObject>(&panel), "GameObject.set_active", true}};
  // The release and the extra frame matter: without them the second call would find the key still
  // held and there would be no new press.
  auto press_back = [&] {
    play->key_down("Escape");
    play->frames(1);
    play->key_up("Escape");
    play->frames(1);
  };
  press_back();
  EXPECT_TRUE(panel.active_self());
  EXPECT_FALSE(engine().app().quit_requested());
  // The panel is open by now, so the same key asks the application to quit instead of running the
  // exit flow again.
  press_back();
  EXPECT_TRUE(engine().app().quit_requested());
}

}  // namespace
}  // namespace offroad::test
