// The result and pause dialogs: the ad break before each result, the time-up variant, the
// level events and the "AdOpenStart" mark.
#include "drive/GameDialogs.h"

#include "level_flow_fixture.h"
#include "drive/MissionController.h"
#include "drive/TimeController.h"

namespace offroad::test {
namespace {

using GameDialogsTest = LevelFlowTest;

// The sequence has two waits of about 2 s: the overlay goes up at once, the interstitial is asked
// for between 1.9 and 2.1 s, and the dialog is up by 4.1 s. That is why the other tests here run
// 4.1 s before they look at a dialog.
TEST_F(GameDialogsTest, SuccessComesAfterTheBlockingOverlayAndAnInterstitial) {
  add_ads();
  load_level(2, 5);
  // Lowered by hand, so that the next check can pass only if IAdSucess raises the overlay itself.
  dummy->set_active(false);
  dialogs->IAdSucess();
  EXPECT_TRUE(dummy->active_self());
  run(1.9);
  EXPECT_EQ(ads->count("ShowInterstitial:GamePlayAD"), 0);
  run(0.2);
  EXPECT_EQ(ads->count("ShowInterstitial:GamePlayAD"), 1);
  EXPECT_FALSE(success_store->active_self());
  run(2);
  EXPECT_TRUE(success_store->active_self());
  EXPECT_FALSE(dummy->active_self());
  EXPECT_FALSE(pause_btn->active_self());
  EXPECT_FALSE(game_controls->active_self());
  EXPECT_FALSE(bg_music->active_self());
  EXPECT_EQ(time_scale(), 0);
  EXPECT_EQ(lines_containing("GG >>LevelComplete_R_F_Race_Level_5"), 1);
  EXPECT_FALSE(prefs->has_key(keys::AdOpenStart));
}

TEST_F(GameDialogsTest, ASuccessInLevelOneMarksAdOpenStart) {
  for (int mode : {1, 2}) {
    // The mark from the mode 1 round would satisfy the check for mode 2, so it is removed before
    // each round.
    prefs->delete_key(keys::AdOpenStart);
    load_level(mode, 1);
    dialogs->IAdSucess();
    run(4.1);
    EXPECT_EQ(prefs->get_int(keys::AdOpenStart), 1) << "mode " << mode;
  }
}

// The facade throws when the interstitial is requested. The exception must end as a logged event
// inside the sequence; if it escaped, the dialog after it would never appear.
TEST_F(GameDialogsTest, AFailingInterstitialStillShowsTheDialog) {
  add_ads();
  ads->throw_on_call = true;
  load_level(2, 0);
  dialogs->IAdFail();
  run(4.1);
  EXPECT_TRUE(fail_store->active_self());
  EXPECT_TRUE(log.contains("GG >> Analytics: Interstitial_Not_Found!"));
}

TEST_F(GameDialogsTest, TheTimeOutShowsTheTimeUpDialog) {
  TimeController* timer = nullptr;
  extra = [&](Scene& scene) {
    timer = scene.create_object("TimeController").add_component<TimeController>();
    timer->timeToCompleteLevels = {60};
  };
  load_level(1, 0);
  // The flag is set by hand because the 60 s limit cannot run out within the 4.1 s of this test.
  // It alone decides between the time-up and the ordinary fail dialog.
  timer->Timeup = true;
  dialogs->IAdFail();
  run(4.1);
  EXPECT_TRUE(timeup_store->active_self());
  EXPECT_FALSE(fail_store->active_self());
  EXPECT_TRUE(log.contains("GG >>LevelFail_M_Race_Level_0"));
}

TEST_F(GameDialogsTest, RateOrLaterOverTheStoppedSuccessDialogBringsItBackWithinSeconds) {
  // The success dialog stops the game; the rate prompt's answers ask for the success
  // sequence again, whose waits then run in real time instead of never ending.
  for (bool rate : {true, false}) {
    SCOPED_TRACE(rate ? "rate" : "later");
    load_level(2, 0);
    dialogs->IAdSucess();
    run(4.1);
    // This is the condition under test: with the time scale at 0, a wait counted in game time
    // would never finish.
    ASSERT_EQ(time_scale(), 0);
    rate_panel->set_active(true);
    if (rate) manager->OnRated();
    else manager->OnLater();
    EXPECT_FALSE(rate_panel->active_self());
    EXPECT_TRUE(dummy->active_self());
    run(4.1);
    EXPECT_FALSE(dummy->active_self());
    EXPECT_TRUE(success_store->active_self());
    EXPECT_EQ(time_scale(), 0);
  }
  // Both answers have been given by now, one per round, and each leaves its own key behind.
  EXPECT_EQ(prefs->get_int(keys::Rated), 1);
  EXPECT_EQ(prefs->get_int(keys::RateSeen), 1);
}

TEST_F(GameDialogsTest, TheTimeUpContinueGivesTenSecondsAndASecondTimeOutAsksAgain) {
  TimeController* timer = nullptr;
  extra = [&](Scene& scene) {
    timer = scene.create_object("TimeController").add_component<TimeController>();
    timer->timeToCompleteLevels = {2};
  };
  load_level(2, 0);
  // The sum is 2 + 1 + 4 = 7 s, so 7.5 s leaves half a second to spare. The same sum after the
  // continue is 10 + 1 + 4 = 15 s: nothing may show at 9.5 s, and the dialog must be back at 15.5
  // s.
  run(7.5);  // 2 s, the 1 s wait and the ad break
  ASSERT_TRUE(timeup_store->active_self());
  timer->starton_failtime();
  dialogs->Btn_ContinueAfterTimeUp();
  EXPECT_FALSE(timeup_store->active_self());
  EXPECT_FALSE(timer->Timeup);
  EXPECT_EQ(time_scale(), 1);
  EXPECT_TRUE(pause_btn->active_self());
  run(9.5);
  EXPECT_FALSE(timeup_store->active_self());
  run(6);
  EXPECT_TRUE(timeup_store->active_self());  // shown again, not swallowed as a second fail
  // One event per time-out: the continue has to re-arm the fail sequence, which otherwise answers
  // only the first request.
  EXPECT_EQ(lines_containing("GG >>LevelFail_R_F_Race_Level_0"), 2);
}

TEST_F(GameDialogsTest, TimesUpDialogStopsTheRunningSequencesAndShowsTheFailPanel) {
  load_level(2, 2);
  dialogs->IAdSucess();
  dialogs->Dia_TimesUp();
  EXPECT_EQ(time_scale(), 0);
  EXPECT_TRUE(fail_store->active_self());
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs->get_int(keys::InventoryStoredToLoad, -1), 0);
  // Dia_TimesUp has stopped game time, which would also hold back a success sequence that was
  // still alive. Letting time run for 5 s, longer than the 4 s sequence, shows that it is really
  // gone.
  engine.time().time_scale = 1;
  run(5);
  EXPECT_FALSE(success_store->active_self());  // the success sequence was stopped
}

// Three missions give the indices 0 to 2, so the first press goes from 1 to 2 and the second wraps
// from 2 to 0.
TEST_F(GameDialogsTest, NextRaisesTheMissionIndexAndWrapsAtTheMissionCount) {
  extra = [&](Scene& scene) {
    auto* missions = scene.create_object("MissionController").add_component<MissionController>();
    missions->EnemyinLevels.resize(3);
  };
  load_level(2, 0);
  GlobalScripts::CurrLevelIndex = 1;
  manager->OnTapNext();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
  EXPECT_FALSE(success_store->active_self());
  EXPECT_TRUE(pause_btn->active_self());
  run(0.1);
  manager->OnTapNext();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
}

// The index goes from 4 to 3 both in the static field and in the saved preference, which have to
// agree after the reload. The build count rises within 0.1 s, so no ad break or loading wait comes
// first.
TEST_F(GameDialogsTest, RestartAfterSuccessLowersTheMissionIndexAndReloadsAtOnce) {
  load_level(2, 0);
  GlobalScripts::CurrLevelIndex = 4;
  const int builds = scene_builds;
  manager->OnTapRestartAfterSuccess();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
  EXPECT_EQ(prefs->get_int(keys::CurrentMission), 3);
  run(0.1);
  EXPECT_EQ(scene_builds, builds + 1);
}

}  // namespace
}  // namespace offroad::test
