// The small helpers the main menu scene carries, met as a player meets them: a double tap on
// a menu button counts once, the NEXT SONG button cycles the three menu songs on the music
// channel the volume slider works on, the showroom's turntable turns the shown vehicle and
// the waiting overlay's spinner turns.
#include <gtest/gtest.h>

#include <cmath>

#include "menu/SoundsManager.h"
#include "menu_fixture.h"
#include "platform/audio/audio_source.h"

namespace offroad::test {
namespace {

class MenuScene : public MenuTest {
 protected:
  void open_menu() {
    STEP(play->load_scene("MainMenu"));
    STEP(play->frames(1));
  }
  AudioSource& music() { return *SoundsManager::Instance(engine())->SourceAudio_music; }
  std::string song() { return music().clip ? music().clip->name() : ""; }
};

TEST_F(MenuScene, TheMenuPlaysItsFirstSongAndTheButtonCyclesAllThree) {
  prefs().set_float(keys::MusicVolume, 0.4f);
  open_menu();
  // The scene's own sound manager, whose music channel carries the song cycler.
  EXPECT_EQ(SoundsManager::Instance(engine())->game_object().name(), "SoundsManager");
  EXPECT_EQ(song(), "menu_music");
  EXPECT_TRUE(music().is_playing());
  EXPECT_FLOAT_EQ(music().volume, 0.4f);
  for (const char* next : {"menu_music_2", "menu_music_3", "menu_music"}) {
    STEP(play->click("Canvas/Mainmenu/Music"));
    EXPECT_EQ(song(), next);
    EXPECT_TRUE(music().is_playing());
    STEP(play->wait(0.4));
  }
  EXPECT_FLOAT_EQ(music().volume, 0.4f);
}

TEST_F(MenuScene, ADoubleTapOnAMenuButtonCountsOnce) {
  open_menu();
  STEP(play->click("Canvas/Mainmenu/Music"));
  StepResult second = play->click("Canvas/Mainmenu/Music");
  EXPECT_FALSE(second);
  EXPECT_NE(second.message.find("not interactable"), std::string::npos) << second.message;
  EXPECT_EQ(song(), "menu_music_2");
  STEP(play->wait(0.4));
  STEP(play->click("Canvas/Mainmenu/Music"));
  EXPECT_EQ(song(), "menu_music_3");

  // A button that hides its own page takes taps again when the player comes back to it.
  STEP(play->click("Canvas/Mainmenu/Play"));
  STEP(play->click("Canvas/player_sel/Controls/TopBar/Back"));
  STEP(play->wait_for_active("Canvas/Mainmenu", 4));
  STEP(play->click("Canvas/Mainmenu/Play"));
  EXPECT_TRUE(active("Canvas/player_sel"));

  // The showroom's video button asks once for a double tap.
  STEP(play->click("Canvas/player_sel/Controls/Next"));
  STEP(play->frames(1));
  STEP(play->click("Canvas/player_sel/Controls/Actions/Try"));
  EXPECT_FALSE(play->click("Canvas/player_sel/Controls/Actions/Try"));
  STEP(play->wait(0.4));
  STEP(play->click("Canvas/player_sel/Controls/Actions/Try"));
}

TEST_F(MenuScene, TheShowroomTurntableTurnsTheShownVehicle) {
  open_menu();
  STEP(play->click("Canvas/Mainmenu/Play"));
  STEP(play->frames(1));
  GameObject* car = menu().currentCar.get();
  ASSERT_NE(car, nullptr);
  const float before = car->transform().euler_angles().y;
  STEP(play->wait(1));
  const float turned = std::remainder(car->transform().euler_angles().y - before, 360.f);
  EXPECT_NEAR(std::fabs(turned), 12.f, 1.5f);
}

TEST_F(MenuScene, TheWaitingOverlaysSpinnerTurns) {
  open_menu();
  STEP(play->click("Canvas/Mainmenu/Play"));
  STEP(play->click("Canvas/player_sel/Controls/TopBar/Back"));  // the showroom's way back waits under the overlay
  ASSERT_TRUE(active("Canvas/Quality_loading"));
  Transform& spinner = at("Canvas/Quality_loading/Spinner")->transform();
  const float before = spinner.local_euler_angles().z;
  STEP(play->wait(0.25));
  EXPECT_NEAR(std::remainder(spinner.local_euler_angles().z - before, 360.f), -60.f, 3.f);
}

}  // namespace
}  // namespace offroad::test
