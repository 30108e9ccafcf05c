// Choosing the mode, the environment and the level in the real menu: what each writes, the
// events it sends, the panels it opens, and the night mode's way to its scene.
#include <gtest/gtest.h>

#include "menu/PlayerCars.h"
#include "menu_fixture.h"
#include "platform/analytics_sdk/game_analytics_service.h"

namespace offroad::test {
namespace {

class Selection : public MenuTest {
 protected:
  void SetUp() override {
    PlayerCars::Forget();
    // As the first scene's start-up does.
    if (auto* game = engine().services().get<GameAnalyticsService>()) game->initialize();
  }
  void TearDown() override { PlayerCars::Forget(); }
  // The menu on the mode page.
  void open_modes() {
    STEP(play->load_scene("MainMenu"));
    STEP(play->frames(1));
    STEP(play->call("", "MainMenuHandler.PlayWithOutLoadingScreen"));
  }
  static constexpr const char* kLevels = "Canvas/level_sel/Slider/Viewport/Content/Slide0/";
};

TEST_F(Selection, TheModeEventCarriesTheModeStoredBefore) {
  open_modes();
  STEP(play->click("Canvas/Mod_sel/Modes/Offroad"));  // a fresh install: no mode yet
  STEP(play->expect_event("game", "Start:GA_ModSelection:Level_0_Start"));
  EXPECT_EQ(prefs().get_int(keys::SelectedModeIndex), 2);
  EXPECT_TRUE(active("Canvas/Environments/Env_sel"));
  STEP(play->click("Canvas/Environments/Env_sel/TopBar/Back"));
  STEP(play->wait_for_active("Canvas/Mod_sel", 4.1));
  STEP(play->click("Canvas/Mod_sel/Modes/Stunt"));
  STEP(play->expect_event("game", "Start:GA_ModSelection:Level_2_Start"));
}

TEST_F(Selection, TheStuntModeAlwaysTakesTheGreenEnvironment) {
  prefs().set_int(keys::SelectedEnvIndex, 1);
  open_modes();
  STEP(play->click("Canvas/Mod_sel/Modes/Stunt"));
  EXPECT_EQ(prefs().get_int(keys::SelectedEnvIndex), 0);
  EXPECT_TRUE(active("Canvas/Environments/Env_Sel2"));
  EXPECT_FALSE(active("Canvas/Mod_sel"));
  STEP(play->click("Canvas/Environments/Env_Sel2/Environments/Green"));
  STEP(play->wait_for_active("Canvas/level_sel", 5.1));
  STEP(play->click(std::string(kLevels) + "Level0"));
  EXPECT_EQ(prefs().get_int(keys::SelectedLevelIndex), 0);
  EXPECT_EQ(Constants::SelectedMode, "M_Race");
  EXPECT_TRUE(log.contains("GG >> Analytics: OnPressedMode_M_Race"));
  // A locked level cannot be pressed.
  EXPECT_FALSE(play->click(std::string(kLevels) + "Level1"));
}

TEST_F(Selection, TheThirdEnvironmentKeepsTheUnlockCount) {
  prefs().set_int(keys::SelectedEnvIndex, 2);  // both videos watched
  open_modes();
  STEP(play->click("Canvas/Mod_sel/Modes/Offroad"));
  STEP(play->click("Canvas/Environments/Env_sel/Environments/Night"));
  EXPECT_EQ(prefs().get_int(keys::SelectedEnvIndex), 2);
  EXPECT_FALSE(active("Canvas/Environments/Env_sel"));
  STEP(play->wait_for_active("Canvas/level_sel", 5.1));
  // An environment index past 1 leaves the key as it is.
  STEP(play->call("", "MainMenuHandler.SelectEnv", "7"));
  EXPECT_EQ(prefs().get_int(keys::SelectedEnvIndex), 2);
  STEP(play->wait(5.1));  // its timed step still runs
  STEP(play->click(std::string(kLevels) + "Level0"));
  EXPECT_EQ(prefs().get_int(keys::SelectedLevelIndex1), 0);
  EXPECT_EQ(Constants::SelectedMode, "R_F_Race");
}

TEST_F(Selection, TheNightModeGoesOnToItsLevelsAndScene) {
  open_modes();
  STEP(play->click("Canvas/Mod_sel/Modes/Night"));
  EXPECT_EQ(prefs().get_int(keys::SelectedModeIndex), 3);
  EXPECT_TRUE(active("Canvas/IADLoading"));
  STEP(play->wait_for_active("Canvas/level_sel", 5.1));
  STEP(play->click(std::string(kLevels) + "Level0"));
  EXPECT_EQ(prefs().get_int(std::string(keys::SelectedLevelIndexNight)), 0);
  EXPECT_TRUE(log.contains("GG >> logLevelStarted:Level_No:0"));
  STEP(play->expect_event("game", "Start:GA_Level_No:Level_0_Start"));
  STEP(play->wait_for_scene("Offroad Drive Scene Night", 12));
}

}  // namespace
}  // namespace offroad::test
