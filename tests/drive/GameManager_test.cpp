// The level flow manager: pay-outs, triple coins, unlock counters on "next", engine start,
// pause/resume/restart/menu timing and the fail paths.
#include "drive/GameManager.h"

#include "level_flow_fixture.h"
#include "drive/CollisionDetection.h"
#include "drive/DriveSceneSetup.h"
#include "drive/Level_failed.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"
#include "camera/CustomCamera.h"

namespace offroad::test {
namespace {

using GameManagerTest = LevelFlowTest;

// The stored bonuses of 20 and 0 are only logged in mode 1. The pay-out is a fixed 50 + 100, so
// the balance goes from 40 to 190.
TEST_F(GameManagerTest, StuntModeSuccessPaysAFixed150WhateverTheObjectivesCollected) {
  load_level(1, 2);
  prefs->set_int(keys::GamePlayBonus, 20);
  prefs->set_int(keys::Completed, 0);
  prefs->set_int(keys::Currency, 40);
  manager->OnSuccessAfter();
  // The flag is set at once, long before the pay-out; the fail path relies on it during the 10 s
  // wait.
  EXPECT_TRUE(manager->success);
  run(9.9);
  EXPECT_EQ(prefs->get_int(keys::Currency), 40);  // the success waits 10 s of game time
  run(0.2);
  EXPECT_EQ(prefs->get_int(keys::Currency), 190);
  EXPECT_EQ(manager->total, 150);
  EXPECT_EQ(game_bonus->text, "50");
  EXPECT_EQ(time_bonus->text, "100");
  EXPECT_EQ(total_bonus->text, "150");
  EXPECT_TRUE(log.contains("GamePlay  Bonus   20"));
  EXPECT_TRUE(log.contains("Completed  Bonus   0"));
}

// The objectives give 50 + 100 = 150. The reward is three times that and is added to the sum
// already paid, so the balance ends at 150 + 450 = 600, while total and its label show only the
// 450.
TEST_F(GameManagerTest, OffroadSuccessPaysTheObjectivesAndTripleCoinsAddsThreeTimesIt) {
  add_ads();
  // The reward is granted only when the facade reports a rewarded ad as ready, so this must be set
  // before the button is pressed.
  ads->rewarded_interstitial_ready = true;
  load_level(2, 4);
  GameObject& offer = engine.create_object("TripleCoins");
  manager->TripleCoinsButton = &offer;
  prefs->set_int(keys::GamePlayBonus, 20 + 30);
  prefs->set_int(keys::Completed, 100);
  manager->OnSuccess();
  EXPECT_EQ(prefs->get_int(keys::Currency), 150);

  manager->OnPress_RewardedVideo();
  EXPECT_FALSE(offer.active_self());  // the offer is taken
  EXPECT_EQ(prefs->get_int(keys::Currency), 150 + 450);
  EXPECT_EQ(total_bonus->text, "450");
  EXPECT_EQ(manager->total, 450);
  EXPECT_TRUE(cong_panel->active_self());
  EXPECT_TRUE(log.contains("GG >> Analytics: 3X_Coins"));
  engine.time().time_scale = 0;  // the success dialog stops the game; the panel goes on real time
  run(3.1);
  EXPECT_FALSE(cong_panel->active_self());

  manager->OnPress_RewardedVideo();  // a second ad for the same level pays nothing more
  EXPECT_EQ(prefs->get_int(keys::Currency), 600);
  EXPECT_EQ(manager->total, 450);
}

// A balance near the largest a save holds stops there instead of wrapping to a negative one,
// for the pay-out and for the triple-coins reward alike.
TEST_F(GameManagerTest, PayOutsNearTheLargestBalanceStopThere) {
  add_ads();
  ads->rewarded_interstitial_ready = true;
  load_level(2, 4);
  // The two bonuses add up to 4,000,000,000, which no longer fits a 32-bit int, so the sum has to
  // be limited before it even reaches the balance. That is why total is checked as well as the
  // stored currency.
  prefs->set_int(keys::GamePlayBonus, 2'000'000'000);
  prefs->set_int(keys::Completed, 2'000'000'000);
  // Only 47 below the limit of 2,147,483,647, so practically any pay-out would overflow an
  // unchecked addition.
  prefs->set_int(keys::Currency, 2'147'483'600);
  manager->OnSuccess();
  EXPECT_EQ(prefs->get_int(keys::Currency), 2'147'483'647);
  EXPECT_EQ(manager->total, 2'147'483'647);
  manager->OnPress_RewardedVideo();
  EXPECT_EQ(prefs->get_int(keys::Currency), 2'147'483'647);
  EXPECT_EQ(manager->total, 2'147'483'647);
}

// Two ways of getting no ad are told apart: without a facade the call is skipped quietly, and with
// a throwing one the failure is reported. The button event is sent both times, and the balance
// stays at the 100 already paid.
TEST_F(GameManagerTest, TripleCoinsWithoutAnAdPaysNothingAndReportsAFailedRequest) {
  load_level(2, 4);
  GameObject& offer = engine.create_object("TripleCoins");
  manager->TripleCoinsButton = &offer;
  prefs->set_int(keys::Completed, 100);
  manager->OnSuccess();
  manager->OnPress_RewardedVideo();  // no facade: skipped
  EXPECT_EQ(prefs->get_int(keys::Currency), 100);
  EXPECT_TRUE(log.contains("GG >> Analytics: 3X_Coins"));

  add_ads();
  // The level was loaded before the facade existed, so the manager found none at start-up and has
  // to be given it here.
  manager->mediationHandler = ads;
  ads->throw_on_call = true;
  manager->OnPress_RewardedVideo();
  EXPECT_EQ(prefs->get_int(keys::Currency), 100);
  EXPECT_TRUE(log.contains("GG >> Analytics: Award_not_Available!"));
  EXPECT_EQ(lines_containing("GG >> Analytics: 3X_Coins"), 2);  // sent in every case
  EXPECT_TRUE(offer.active_self());  // no reward, so the offer stays
}

// Both rate answers run the success sequence again, so the dialog must return each time while the
// pay-out and the completion event happen once per level.
TEST_F(GameManagerTest, ASecondSuccessRequestDoesNotPayOrReportTheLevelAgain) {
  load_level(2, 0);
  prefs->set_int(keys::Completed, 100);
  manager->OnSuccess();
  run(4.1);
  EXPECT_TRUE(success_store->active_self());
  // The count after the first success is the reference, so the test holds however many lines one
  // completion writes, as long as the repeats add none.
  const int reported = lines_containing("LevelComplete_R_F_Race_Level_0");
  EXPECT_GT(reported, 0);
  manager->OnLater();  // the rate prompt's "later" asks for the success dialog again
  run(4.1);
  manager->OnRated();  // and so does "rate"
  run(4.1);
  EXPECT_EQ(prefs->get_int(keys::Currency), 100);
  EXPECT_EQ(prefs->get_int(keys::RateSeen), 1);
  EXPECT_TRUE(success_store->active_self());
  EXPECT_EQ(lines_containing("LevelComplete_R_F_Race_Level_0"), reported);
}

// One row of the "next" table. The level and unlocked values are stored before the press and the
// expect_ values are read back after it; to_menu tells whether the main menu opens or the drive
// scene is built again.
struct NextCase {
  const char* name;
  int mode, env, level, unlocked;
  int expect_level, expect_unlocked;
  bool to_menu;
};

class NextLevelTest : public LevelFlowTest, public ::testing::WithParamInterface<NextCase> {};

// Finishing the newest level moves both values on: level 5 with counter 5 gives 6 and 6. Replaying
// level 3 with counter 8 moves only the level, to 4, because the counter must never be raised by
// an older level.
TEST_P(NextLevelTest, RaisesTheLevelAndItsUnlockCounter) {
  const NextCase& c = GetParam();
  prefs->set_int(keys::SelectedEnvIndex, c.env);
  // Mode 1 has a single counter, while mode 2 has one per environment, so env matters only in the
  // mode 2 rows. The selected level is also stored under a different key for each mode.
  const std::string counter = c.mode == 1 ? std::string(keys::UnlockedLevels) : keys::unlocked_levels_mode2(c.env);
  const std::string_view level_key = c.mode == 1 ? keys::SelectedLevelIndex : keys::SelectedLevelIndex1;
  prefs->set_int(counter, c.unlocked);
  load_level(c.mode, c.level);
  const int builds = scene_builds;
  manager->NextButtonnToLevelSelection();
  run(0.2);
  EXPECT_EQ(prefs->get_int(level_key), c.expect_level);
  EXPECT_EQ(prefs->get_int(counter), c.expect_unlocked);
  if (c.to_menu) {
    EXPECT_EQ(active_scene(), "MainMenu");
  } else {
    EXPECT_EQ(active_scene(), c.mode == 1 ? "StuntMode" : "Offroad");
    // The mode's own scene is active before and after the press, so its name alone would not show
    // a reload; the build count does.
    EXPECT_EQ(scene_builds, builds + 1);  // reloaded for the next level
    EXPECT_TRUE(log.contains("event Is:: OnPressNext" + Constants::SelectedMode));
  }
}

// The last level index is 20 in mode 1 and 19 in mode 2. Finishing it for the first time still
// raises the counter by one, to 21 or 20, while the selected level stays where it is. A counter
// already at that value is left alone, as the two limit rows check.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevelTest,
    ::testing::Values(NextCase{"StuntNewLevel", 1, 0, 5, 5, 6, 6, false},
                      NextCase{"StuntReplayedLevel", 1, 0, 3, 8, 4, 8, false},
                      NextCase{"StuntAtTheLimit", 1, 0, 20, 21, 20, 21, true},
                      // The last level: finishing it raises the counter, but there is no next
                      // level to load: back to the menu.
                      NextCase{"StuntLastLevel", 1, 0, 20, 20, 20, 21, true},
                      NextCase{"OffroadLastLevel", 2, 0, 19, 19, 19, 20, true},
                      NextCase{"OffroadGreenNewLevel", 2, 0, 4, 4, 5, 5, false},
                      NextCase{"OffroadSnowAtTheLimit", 2, 1, 19, 20, 19, 20, true},
                      NextCase{"OffroadSnowReplayed", 2, 1, 2, 9, 3, 9, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

// Raising the counter of environment 0 from 4 to 5 must not even create the key of environment 1,
// so the test asks for the key's presence rather than for a value of 0.
TEST_F(GameManagerTest, OffroadProgressIsKeptPerEnvironment) {
  prefs->set_int(keys::SelectedEnvIndex, 0);
  load_level(2, 4);
  prefs->set_int(keys::unlocked_levels_mode2(0), 4);
  manager->next_level();
  EXPECT_EQ(prefs->get_int(keys::unlocked_levels_mode2(0)), 5);
  EXPECT_FALSE(prefs->has_key(keys::unlocked_levels_mode2(1)));
  EXPECT_FALSE(prefs->has_key(keys::UnlockedLevels1));
}

// A drivable vehicle for the engine-start tests.
void add_vehicle(Scene& scene) {
  GameObject& car = scene.create_object("Car");
  car.set_tag("Player");
  car.add_component<VehicleController>();
}

// Without a stored control choice, the start runs the engine but opens the choice panel and leaves
// the camera's button up. With ControlSelected at 1, the same call goes on to the camera, which
// hides the button.
TEST_F(GameManagerTest, FirstEngineStartShowsTheControlPromptInsteadOfTheControls) {
  install_vehicle_services(engine);
  GameObject* engine_button = nullptr;
  extra = [&](Scene& scene) {
    add_vehicle(scene);
    GameObject& rig = scene.create_object("CameraRig");
    auto* camera = rig.add_component<CustomCamera>();
    engine_button = &scene.create_object("EngineOnButton");
    camera->EngineOnButton = engine_button;
  };
  load_level(2, 0);
  // The vehicle comes into being while load_level builds the scene, so it can only be looked up
  // afterwards.
  auto* vehicle = engine.find_object_of_type<VehicleController>();
  ASSERT_NE(vehicle, nullptr);

  manager->StartEngine();
  EXPECT_TRUE(vehicle->engine_running);
  EXPECT_TRUE(vehicle->auto_start_on_throttle);
  EXPECT_TRUE(controls_panel->active_self());
  EXPECT_TRUE(engine_button->active_self());  // the controls wait for the choice

  prefs->set_int(keys::ControlSelected, 1);
  // Closed by hand, as if the player had chosen, so that the next check shows whether the second
  // start opens the panel again.
  controls_panel->set_active(false);
  manager->StartEngine();
  EXPECT_FALSE(controls_panel->active_self());
  EXPECT_FALSE(engine_button->active_self());  // the camera's OnControls ran
}

// This scene has no VehicleController. The start must return before the control prompt, which
// would otherwise open because no choice is stored.
TEST_F(GameManagerTest, EngineStartWithoutAVehicleDoesNothing) {
  load_level(2, 0);
  manager->StartEngine();
  EXPECT_FALSE(controls_panel->active_self());
}

// The time scale stays 0 during the whole wait, so the countdown must use real time or it would
// never end. The pause panel stays up under the loading overlay until the controls return, between
// 2.9 and 3.1 s.
TEST_F(GameManagerTest, ResumeTakesThreeSecondsOfRealTimeWhileTheGameStaysPaused) {
  load_level(2, 0);
  manager->OnTapPause();
  EXPECT_EQ(time_scale(), 0);
  EXPECT_TRUE(paused_panel->active_self());
  EXPECT_FALSE(game_controls->active_self());
  EXPECT_TRUE(log.contains("GG >> Analytics: Pause_Btn"));

  manager->OnTapResume();
  EXPECT_TRUE(quality_loading->active_self());
  run(2.9);
  EXPECT_EQ(time_scale(), 0);
  EXPECT_TRUE(quality_loading->active_self());
  EXPECT_TRUE(paused_panel->active_self());
  run(0.2);
  EXPECT_EQ(time_scale(), 1);
  EXPECT_FALSE(quality_loading->active_self());
  EXPECT_FALSE(paused_panel->active_self());
  EXPECT_TRUE(game_controls->active_self());
  EXPECT_TRUE(pause_btn->active_self());
  EXPECT_TRUE(log.contains("GG >> Analytics: Resume_Btn"));
}

// A pause during the intro (controls off, the engine not started) or while the PLAY button
// waits: the resume puts that screen back instead of handing out the driving controls.
TEST_F(GameManagerTest, ResumeBeforeTheDriveBeganKeepsTheControlsWaiting) {
  load_level(2, 0);
  GameObject& play = success_store->scene().create_object("PlayButton");
  manager->PlayButton = &play;
  for (bool play_offered : {false, true}) {
    SCOPED_TRACE(play_offered ? "the PLAY button is up" : "the intro runs");
    // Disabled controls are how a drive that has not begun looks to the resume. Each round sets
    // this again, with and without the PLAY button on screen.
    mobile_controls->set_enabled(false);
    play.set_active(play_offered);
    manager->OnTapPause();
    manager->OnTapResume();
    run(3.1);
    EXPECT_EQ(time_scale(), 1);
    EXPECT_FALSE(paused_panel->active_self());
    EXPECT_TRUE(pause_btn->active_self());
    EXPECT_FALSE(mobile_controls->enabled());
    // The resume may neither hide a waiting PLAY button nor bring up one that was not offered yet.
    EXPECT_EQ(play.active_self(), play_offered);
  }
  // Once driving, a pause and resume give the controls back as before.
  manager->StartTheGamePlay();
  // Hidden by hand, so that the following pause meets a running drive and not the PLAY screen.
  play.set_active(false);
  EXPECT_TRUE(mobile_controls->enabled());
  manager->OnTapPause();
  manager->OnTapResume();
  run(3.1);
  EXPECT_TRUE(mobile_controls->enabled());
  EXPECT_TRUE(game_controls->active_self());
}

// The pause has set the time scale to 0, so the 5 s wait must count real time, and the scale has
// to be back at 1 once the level is rebuilt. The ad placement here differs from the one used
// before the result dialogs.
TEST_F(GameManagerTest, RestartFromPauseReloadsTheLevelAfterFiveSecondsOfRealTime) {
  add_ads();
  load_level(1, 3);
  manager->OnTapPause();
  const int builds = scene_builds;
  manager->OnTapRestart_pause();
  EXPECT_EQ(ads->count("ShowInterstitial:GamePlayAd2"), 1);
  EXPECT_TRUE(quality_loading->active_self());
  run(4.9);
  EXPECT_EQ(scene_builds, builds);
  run(0.3);
  EXPECT_EQ(scene_builds, builds + 1);
  EXPECT_EQ(active_scene(), "StuntMode");
  EXPECT_EQ(time_scale(), 1);
  EXPECT_TRUE(log.contains("GG >> Analytics: Restart_Btn"));
}

// Unlike resume and restart, the way home sets the time scale back to 1 at once. The vehicle is
// therefore hidden in the same step, before the 3 s wait for the menu begins.
TEST_F(GameManagerTest, HomeHidesTheVehicleAndOpensTheMenuThreeSecondsLater) {
  GameObject* car = nullptr;
  extra = [&](Scene& scene) {
    car = &scene.create_object("Car");
    auto* setup = scene.create_object("DriveSceneSetup").add_component<DriveSceneSetup>();
    setup->spawnedVehicle = car;
  };
  load_level(2, 0);
  // Read back through the static instance, which also proves that the setup object is registered
  // before the manager needs it to find the vehicle.
  car = DriveSceneSetup::Instance->spawnedVehicle.get();
  ASSERT_NE(car, nullptr);
  manager->OnTapPause();
  manager->OnTapMain_pause();
  EXPECT_TRUE(Constants::GamePlay);
  EXPECT_FALSE(car->active_self());
  EXPECT_TRUE(quality_loading->active_self());
  EXPECT_EQ(time_scale(), 1);
  run(2.9);
  EXPECT_EQ(active_scene(), "Offroad");
  run(0.2);
  EXPECT_EQ(active_scene(), "MainMenu");
  EXPECT_TRUE(log.contains("GG >> Analytics: Home_Btn"));
}

// The second request arrives 1 s into the ad break of the first. The 6 s in all would be long
// enough for a second sequence to finish too, so the single event shows that it was never started.
TEST_F(GameManagerTest, TwoFailRequestsShowTheFailDialogOnce) {
  load_level(2, 3);
  manager->OnFail();
  run(1);
  manager->OnFail();  // a fail zone after the time-out
  run(5);
  EXPECT_TRUE(fail_store->active_self());
  EXPECT_FALSE(timeup_store->active_self());
  EXPECT_EQ(time_scale(), 0);
  EXPECT_EQ(lines_containing("GG >>LevelFail_R_F_Race_Level_3"), 1);
}

TEST_F(GameManagerTest, AFailZoneStartsTheFailSequenceAtOnceAndTheTimeOutOneSecondLater) {
  GameObject* zone = nullptr;
  GameObject* car = nullptr;
  extra = [&](Scene& scene) {
    zone = &scene.create_object("FailZone");
    zone->add_component<Level_failed>();
    car = &scene.create_object("Car");
    car->set_tag("Player");
    car->add_component<BoxCollider>();
  };
  load_level(2, 0);
  // The start-up test shows the overlay up right after a load, so it is lowered by hand here;
  // otherwise the checks below could not tell a new ad break from the start-up one.
  dummy->set_active(false);
  manager->OnFailAfter(1);
  run(0.9);
  EXPECT_FALSE(dummy->active_self());  // the time-out waits 1 s before the ad break
  run(0.2);
  EXPECT_TRUE(dummy->active_self());

  // This load runs the hook again, so zone and car now point into the new scene and the time-out
  // sequence of the first part cannot disturb the second.
  load_level(2, 0);
  dummy->set_active(false);
  // The trigger is called directly, with no frame in between, so any delay on this path would make
  // the next check fail.
  zone->get_component<Level_failed>()->on_trigger_enter(*car->get_component<BoxCollider>());
  EXPECT_TRUE(dummy->active_self());  // the ad break began in the same step
}

// The success flag set by OnSuccessAfter must block the fail although no dialog is up yet. The run
// of 15 s covers the 10 s success wait plus the 4 s ad break.
TEST_F(GameManagerTest, AFailAfterTheFinishIsIgnored) {
  load_level(2, 0);
  manager->OnSuccessAfter();
  manager->OnFail();
  run(15);
  EXPECT_FALSE(fail_store->active_self());
  EXPECT_TRUE(success_store->active_self());
}

TEST_F(GameManagerTest, AdCallsAreSkippedWithoutAFacadeAndTheirFailuresReported) {
  load_level(2, 0);
  manager->IAd();
  manager->LoadInter();
  // The short word matches both failure texts used below, the plain line and the event, so neither
  // may appear while there is no facade.
  EXPECT_FALSE(log.contains("Interstitial"));

  add_ads();
  ads->throw_on_call = true;
  manager->mediationHandler = ads;
  manager->LoadInter();
  EXPECT_EQ(lines_containing("Interstitial Not Found!"), 1);  // a plain log line
  manager->IAd();
  EXPECT_TRUE(log.contains("GG >> Analytics: Interstitial_Not_Found!"));  // a design event
}

// The facade is added before the load, so the manager finds it by itself. The small banner is
// hidden within 1.05 s; only after that, by 1.55 s, does the overlay go down and the interstitial
// get requested.
TEST_F(GameManagerTest, StartUpHidesTheBlockingOverlayAndLoadsAnInterstitial) {
  add_ads();
  load_level(1, 0);
  EXPECT_EQ(manager->mediationHandler.get(), ads);
  EXPECT_TRUE(dummy->active_self());
  run(1.05);
  EXPECT_EQ(ads->count("HideSmallBannerEvent"), 1);
  EXPECT_EQ(ads->count("LoadInterstitial"), 0);
  run(0.5);
  EXPECT_FALSE(dummy->active_self());
  EXPECT_EQ(ads->count("LoadInterstitial"), 1);
  EXPECT_TRUE(log.contains("GG >>LevelStarted_M_Race_Level_0"));
}

}  // namespace
}  // namespace offroad::test
