// The main menu as a player uses it: panels, timed transitions (game time and real time),
// the loading bar, EnableMenu, the guarded ad calls and the links.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/ui/image.h"

namespace offroad::test {
namespace {

// open_menu may be called several times in one test. Each call loads the scene anew, while stored
// keys and static flags carry over, which is how a return to the menu is played.
class MainMenu : public MenuTest {
 protected:
  void open_menu() {
    STEP(play->load_scene("MainMenu"));
    STEP(play->frames(1));
  }
  float bar() { return at("Canvas/loadingScreen/BarFrame/Bar")->get_component<Image>()->fill_amount(); }
};

TEST_F(MainMenu, DailyRewardsOpenOnceAfterADriveButNotOnAColdStart) {
  prefs().set_int(keys::RewardedCarGiven, 1);
  prefs().set_int(keys::Quality, 1);
  open_menu();
  EXPECT_FALSE(active("Canvas/Daly_Reward"));
  EXPECT_TRUE(active("Canvas/Mainmenu"));
  EXPECT_EQ(prefs().get_int(keys::RewardedCarGiven), 0);  // a trial vehicle ends with its drive
  EXPECT_EQ(prefs().get_int(keys::Quality), 0);

  Constants::GamePlay = true;  // what a drive scene sets on its way home
  open_menu();
  EXPECT_TRUE(active("Canvas/Daly_Reward"));
  // The menu clears the flag when it uses it. Without that, the third visit below would open the
  // rewards again.
  EXPECT_FALSE(Constants::GamePlay);
  open_menu();  // the next visit without a drive in between
  EXPECT_FALSE(active("Canvas/Daly_Reward"));
}

TEST_F(MainMenu, CoinLabelsFollowTheBalance) {
  open_menu();
  // The balance is changed behind the menu's back and no panel is opened afterwards, so the labels
  // must pick up the new value within one frame.
  prefs().set_int(keys::Currency, 4250);
  STEP(play->frames(1));
  STEP(play->expect_text("Canvas/Coins/Value", "4250"));
  STEP(play->expect_text("Canvas/player_sel/Coins/Value", "4250"));
  STEP(play->expect_text("Canvas/level_sel/Coins/Value", "4250"));
}

TEST_F(MainMenu, TheLoadingBarFillsPerFrameAndRequestsTheDriveSceneOnce) {
  // The counter is a reference that keeps counting, so it is taken once, before the menu opens,
  // and read at several points below.
  int& loads = count_loads_of("Offroad");
  open_menu();
  menu().SelectMode(2);
  menu().SelectCarAndGo();
  EXPECT_TRUE(active("Canvas/loadingScreen"));
  EXPECT_FALSE(active("Canvas/Mainmenu"));
  STEP(play->frames(250));
  // The tolerance of 0.003 is wider than one step of 0.002, so being one frame off still passes.
  EXPECT_NEAR(bar(), 0.5f, 0.003f);  // 250 frames of 0.002, whatever the clock
  // 490 frames fill 490 * 0.002 = 0.98 of the bar, which must not load anything yet.
  STEP(play->frames(240));
  EXPECT_EQ(loads, 0);
  // At 510 frames the bar has been full for about ten of them, so a count of 1 shows that the
  // request is not repeated in each frame.
  STEP(play->frames(20));  // about 500 frames in all
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(scene(), "Offroad");
}

TEST_F(MainMenu, TheFullBarLoadsNothingWhenNoModeWasChosen) {
  open_menu();
  menu().SelectCarAndGo();
  // 600 frames are well past the 500 or so that fill the bar, so the missing load is due to the
  // missing mode and not to a bar still on its way.
  STEP(play->frames(600));
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_TRUE(active("Canvas/loadingScreen"));
  EXPECT_TRUE(menu().loadingComplete);
}

TEST_F(MainMenu, TheModeFlagPicksTheDriveScene) {
  for (int mode : {1, 2, 3}) {
    // Modes count from 1 and the array from 0, hence mode - 1: mode 3 expects the night scene.
    const std::string scenes[] = {"StuntMode", "Offroad", "Offroad Drive Scene Night"};
    int& loads = count_loads_of(scenes[mode - 1]);
    open_menu();
    menu().SelectMode(mode);
    // Called directly to skip the bar, so one frame is enough for the load. The previous round
    // ended in a drive scene, which is why each round opens the menu again.
    menu().LoadingScene();
    STEP(play->frames(1));
    EXPECT_EQ(loads, 1) << "mode " << mode;
    EXPECT_EQ(prefs().get_int(keys::SelectedModeIndex), mode);
  }
}

TEST_F(MainMenu, EnableMenuOpensOnePanelAndClosesAnOpenOne) {
  open_menu();
  GameObject* modes = at("Canvas/Mod_sel");
  menu().EnableMenu(modes);
  EXPECT_TRUE(active("Canvas/Mod_sel"));
  EXPECT_FALSE(active("Canvas/Mainmenu"));
  menu().EnableMenu(modes);  // already open: closed, nothing else opens
  EXPECT_FALSE(active("Canvas/Mod_sel"));
  EXPECT_FALSE(active("Canvas/Mainmenu"));
  menu().EnableMenu(at("Canvas/Mainmenu"));
  EXPECT_TRUE(active("Canvas/Mainmenu"));
}

TEST_F(MainMenu, EnvBackClosesThePanelItNamesAfterFourSecondsOfGameTime) {
  struct Case {
    int a;
    bool env_sel_open, env_sel2_open;
  };
  // The flags say which panel is still open afterwards: 1 closes Env_Sel2, 0 closes Env_sel, and
  // another number such as 7 closes neither but still leads to the mode selection.
  for (Case c : {Case{1, true, false}, Case{0, false, true}, Case{7, true, true}}) {
    open_menu();
    at("Canvas/Mainmenu")->set_active(false);
    at("Canvas/Environments/Env_sel")->set_active(true);
    at("Canvas/Environments/Env_Sel2")->set_active(true);
    menu().envBack(c.a);
    EXPECT_TRUE(active("Canvas/IADLoading"));
    // 3.9 seconds and then 0.2 more put the four-second mark between the two checks, so both an
    // early and a late switch would fail.
    STEP(play->wait(3.9));
    EXPECT_FALSE(active("Canvas/Mod_sel")) << c.a;
    STEP(play->wait(0.2));
    EXPECT_TRUE(active("Canvas/Mod_sel")) << c.a;
    EXPECT_FALSE(active("Canvas/IADLoading"));
    EXPECT_EQ(active("Canvas/Environments/Env_sel"), c.env_sel_open) << c.a;
    EXPECT_EQ(active("Canvas/Environments/Env_Sel2"), c.env_sel2_open) << c.a;
  }
}

TEST_F(MainMenu, ThreeSecondTransitionsRunInRealTimeAndFiveSecondOnesInGameTime) {
  open_menu();
  STEP(play->click("Canvas/Mainmenu/Play"));
  // With a time scale of 0 only a real-time wait can finish, so the step after 3.1 seconds proves
  // which clock player_btn uses.
  engine().time().time_scale = 0;  // game time stands still
  menu().player_btn();
  STEP(play->wait(3.1));
  EXPECT_TRUE(active("Canvas/Mod_sel"));
  EXPECT_FALSE(active("Canvas/Quality_loading"));

  menu().mod();
  // Six seconds would be enough for a five-second wait in real time. The panel opens only after
  // the scale is back at 1 and 5.1 further seconds have passed.
  STEP(play->wait(6));
  EXPECT_FALSE(active("Canvas/level_sel"));  // still waiting for game time
  EXPECT_TRUE(active("Canvas/IADLoading"));
  engine().time().time_scale = 1;
  STEP(play->wait(5.1));
  EXPECT_TRUE(active("Canvas/level_sel"));
}

TEST_F(MainMenu, TwoQuickPlayerButtonPressesBothPerformTheStep) {
  open_menu();
  STEP(play->click("Canvas/Mainmenu/Play"));
  STEP(play->click("Canvas/player_sel/Controls/Actions/Select"));
  STEP(play->wait(1));
  // The first transition started at 0 s and this one at 1 s, so they end at about 3 s and 4 s. The
  // checks fall at 3.1 s and 4.1 s, and going back in between makes the second one visible.
  menu().player_btn();  // a second tap on the same button
  STEP(play->wait(2.1));
  EXPECT_TRUE(active("Canvas/Mod_sel"));
  EXPECT_FALSE(active("Canvas/player_sel"));
  STEP(play->click("Canvas/Mod_sel/TopBar/Back"));  // back to the showroom before the second ends
  EXPECT_TRUE(active("Canvas/player_sel"));
  STEP(play->wait(1));
  EXPECT_FALSE(active("Canvas/player_sel"));  // the second transition did the same step
  EXPECT_TRUE(active("Canvas/Mod_sel"));
}

TEST_F(MainMenu, TheExitDialogOpensAfterItsOverlayAndQuits) {
  open_menu();
  STEP(play->click("Canvas/Mainmenu/Exit"));
  EXPECT_TRUE(active("Canvas/IADLoading"));
  STEP(play->wait(3.1));
  EXPECT_TRUE(active("Canvas/ExitPAnel"));
  EXPECT_TRUE(log.contains("Analytics: Exit_Panel"));
  // Declining must close the dialog without asking to quit, so the flag is checked here before
  // QuitGame sets it.
  STEP(play->click("Canvas/ExitPAnel/Card/No"));
  EXPECT_FALSE(active("Canvas/ExitPAnel"));
  EXPECT_FALSE(engine().app().quit_requested());
  menu().QuitGame();
  EXPECT_TRUE(engine().app().quit_requested());
}

TEST_F(MainMenu, LinksOpenTheAddressesOfTheSettings) {
  open_menu();
  struct Case {
    const char* button;
    const char* setting;
    const char* event;
  };
  for (Case c : {Case{"RateUs", "links.store_page", "Rate_Us"}, Case{"MoreApps", "links.developer_page", "More_Apps"},
                 Case{"Privacy", "links.privacy_policy", "Privacy"}, Case{"Promotion", "links.developer_page_second", "Cross_permotion"}}) {
    STEP(play->click(std::string("Canvas/Mainmenu/") + c.button));
    // The address is compared with the setting and not with a fixed text, so a changed setting
    // needs no change here.
    EXPECT_EQ(engine().app().last_opened_url(), engine().settings().get_string(c.setting)) << c.button;
    EXPECT_TRUE(log.contains(std::string("Analytics: ") + c.event)) << c.button;
  }
}

TEST_F(MainMenu, AdCallsGoToTheFacadeAndItsFailuresNeverStopTheMenu) {
  // The facade has to exist before the menu opens, because the calls counted first are made during
  // the menu's start.
  ScriptedMediationHandler& ads = add_ad_facade();
  open_menu();
  EXPECT_EQ(ads.count("LoadInterstitial"), 1);  // on start
  EXPECT_EQ(ads.count("HideSmallBannerEvent"), 1);
  EXPECT_EQ(ads.count("ShowSmallBanner"), 1);
  STEP(play->click("Canvas/Mainmenu/Play"));
  menu().PlayerBtnLoading("unused");
  EXPECT_EQ(ads.count("ShowInterstitial:"), 1);

  // From here the facade throws on its calls. The three calls below must each catch that and leave
  // a log entry, or the exception would end the test.
  ads.throw_on_call = true;
  menu().Ads("x");
  EXPECT_TRUE(log.contains("Analytics: Interstitial_Not_Found!"));
  EXPECT_TRUE(log.contains("Ads object not found"));
  menu().ShowBanner();
  EXPECT_TRUE(log.contains("Analytics: AdsManager_Instance_Not_Found!"));
  menu().HideADBanner();
  EXPECT_TRUE(log.contains("scripted ad failure"));
  ads.throw_on_call = false;  // the interstitial load at the transition's end is not guarded
  STEP(play->wait(5.1));  // the transition still ends
  EXPECT_TRUE(active("Canvas/Mod_sel"));
  EXPECT_FALSE(active("Canvas/IADLoading"));
}

TEST_F(MainMenu, WithoutAnAdFacadeEveryAdCallIsSkipped) {
  open_menu();
  menu().Ads("x");
  menu().Ads1();
  menu().ShowBanner();
  menu().HideADBanner();
  menu().lOADAD();
  // The shared part of the two event names is searched for, so this covers both the interstitial
  // and the banner. A missing facade is passed over quietly, unlike one that throws.
  EXPECT_FALSE(log.contains("Not_Found"));
}

TEST_F(MainMenu, TheBannerBackdropStaysOnlyWhenABannerIsReady) {
  open_menu();
  EXPECT_FALSE(active("Canvas/BannerBackdrop"));  // no facade
  ScriptedMediationHandler& ads = add_ad_facade();
  ads.banner_ready = true;
  // The backdrop is decided when the menu starts, so the scene is loaded again after the banner
  // has become ready.
  open_menu();
  EXPECT_TRUE(active("Canvas/BannerBackdrop"));
}

}  // namespace
}  // namespace offroad::test
