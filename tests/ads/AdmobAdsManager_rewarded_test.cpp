// Rewarded interstitial and rewarded video: the reward is paid on the main thread, once,
// and only for an ad watched to the end of its countdown.
#include <gtest/gtest.h>

#include <thread>

#include "ads/ad_network_fixture.h"
#include "platform/audio/audio_service.h"

namespace offroad::test::ads {
namespace {

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class RewardedTest : public AdsTest {};

// The callback records both how often it ran and on which thread, since the count alone would not
// show a call from another thread. The two high-tier requests are the one made at start-up and the
// one made after the ad closes.
TEST_F(RewardedTest, WatchedToTheEndTheRewardRunsOnceOnTheMainThreadAndTheNextAdIsAsked) {
  start_initialised();
  ASSERT_TRUE(manager->IsRewardedInterstitialAdReady());
  const auto main_thread = std::this_thread::get_id();
  int rewards = 0;
  bool on_main = false;
  manager->showRewardedVideoAd([&] {
    ++rewards;
    on_main = std::this_thread::get_id() == main_thread;
  });
  ASSERT_TRUE(full_screen_up());
  seconds(2.2);  // the countdown of the test network
  EXPECT_EQ(rewards, 0);  // paid at the dismissal
  close_ad();
  frames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(on_main);
  EXPECT_TRUE(logged("GG >> Admob:riad:Closed_H_Ecpm"));
  EXPECT_TRUE(AdmobAdsManager::RewardInterstitial_High_ECPM);
  EXPECT_EQ(requests("rewarded_interstitial-high"), 2);
  for (const auto& name : sent_names())  // the rewarded interstitial sends no telemetry
    EXPECT_EQ(name.find("riAd"), std::string::npos) << name;
}

// One second is short of the 2.2 that the other tests wait for the countdown. The second wait,
// after the close, gives a late payment time to show up before the count is checked.
TEST_F(RewardedTest, ClosedBeforeTheCountdownEndsPaysNothing) {
  start_initialised();
  int rewards = 0;
  manager->showRewardedVideoAd([&] { ++rewards; });
  seconds(1);
  close_ad();
  seconds(1);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(full_screen_up());
}

// `first` is shared by both halves, so its final 0 proves two things: the callback given when
// nothing was ready did not survive into the second run, and the one given to a ready ad was
// replaced by `second`.
TEST_F(RewardedTest, EachRequestReplacesThePendingCallbackAndNothingReadyDropsIt) {
  fill("rewarded_interstitial-high", 0);
  fill("rewarded_interstitial-medium", 0);
  fill("rewarded_interstitial-low", 0);
  start_initialised();
  int first = 0, second = 0;
  EXPECT_FALSE(manager->IsRewardedInterstitialAdReady());
  manager->showRewardedVideoAd([&] { ++first; });  // nothing ready: a load, the callback dropped
  EXPECT_EQ(MediationHandler::riAdStatus, AdLoadingStatus::NoInventory);

  // The second half needs ads that load, so the static state and the zero fills set above are
  // cleared before another manager starts.
  AdmobAdsManager::reset_static_state();
  network.units.clear();
  AdsTest::start();
  manager->initAdmob();
  seconds(0.5);
  ASSERT_TRUE(manager->IsRewardedInterstitialAdReady());
  manager->ShowRewardedInterstitialAd([&] { ++first; });
  manager->ShowRewardedInterstitialAd([&] { ++second; });  // the second request replaces it
  seconds(2.2);
  close_ad();
  frames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// The high tier is asked at start-up, gets no fill, and medium is asked once in its place. After
// the medium ad closes the flag is back on high, and the second high request shows that the tiers
// are tried from the top again rather than from the one that last worked.
TEST_F(RewardedTest, HighFailsMediumServesTheRewardAndTheNextRequestGoesToHigh) {
  fill("rewarded_interstitial-high", 0);
  start_initialised();
  seconds(0.3);
  EXPECT_EQ(requests("rewarded_interstitial-medium"), 1);
  EXPECT_TRUE(AdmobAdsManager::RewardInterstitial_Medium_Ecpm);
  int rewards = 0;
  manager->showRewardedVideoAd([&] { ++rewards; });
  EXPECT_TRUE(logged("GG >> Admob:riad:WillDisplay_M_ECPM"));
  seconds(2.2);
  close_ad();
  frames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(AdmobAdsManager::RewardInterstitial_High_ECPM);
  EXPECT_EQ(requests("rewarded_interstitial-high"), 2);
}

// With no tier filling, the status ends at NoInventory and the flag returns to high, ready for a
// later attempt.
TEST_F(RewardedTest, AllTiersFailAndOfflineNoRequestIsMade) {
  fill("rewarded_interstitial-high", 0);
  fill("rewarded_interstitial-medium", 0);
  fill("rewarded_interstitial-low", 0);
  start_initialised();
  seconds(0.5);
  EXPECT_EQ(MediationHandler::riAdStatus, AdLoadingStatus::NoInventory);
  EXPECT_TRUE(AdmobAdsManager::RewardInterstitial_High_ECPM);
  EXPECT_TRUE(logged("Failed to load the ad. (reason: No fill.)"));
  size_t before = ads->request_count();
  // The wait falls between taking the count and comparing it, so the check covers both the
  // back-off time and the show call made offline.
  seconds(AdmobAdsManager::kFirstBackoffSeconds);
  engine.app().override_reachability(NetworkReachability::NotReachable);
  manager->showRewardedVideoAd([] {});
  EXPECT_EQ(ads->request_count(), before);
}

// Audio is installed first so that there is a listener whose pause can be read before and after
// the ad.
TEST_F(RewardedTest, AFullScreenAdStopsGameTimeAndSoundUntilItCloses) {
  Audio& audio = Audio::install(engine, AudioKind::Null);
  start_initialised();
  manager->LoadInterstitial();
  seconds(0.5);
  double game_time = engine.time().time;
  manager->ShowInterstitial();
  GameObject* close = engine.find_by_path("AdsOverlay/FullScreenAd/Close");
  // A fatal check, because the pointer is used on the next line.
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->active_self());  // an interstitial closes after its countdown
  EXPECT_TRUE(audio.listener_paused());
  seconds(1.2);
  // Exact equality is meant: game time must not move at all, while the ad's own countdown still
  // runs and brings up the close button.
  EXPECT_EQ(engine.time().time, game_time);
  EXPECT_TRUE(close->active_self());
  close_ad();
  EXPECT_EQ(engine.time().time_scale, 1.f);
  EXPECT_FALSE(audio.listener_paused());
  // The overlay object must be gone, not just hidden.
  EXPECT_EQ(engine.find_by_path("AdsOverlay/FullScreenAd"), nullptr);
}

// Unlike the rewarded interstitial, this ad is not loaded at start-up, reports through telemetry
// and pays before it is closed. The test therefore checks the reward ahead of close_ad, and the
// closed event and the next request after it.
TEST_F(RewardedTest, TheRewardedVideoIsAskedOnlyWhenSomethingLoadsItAndPaysAtItsEarnedEvent) {
  start_initialised();
  EXPECT_EQ(requests("rewarded-high"), 0);
  manager->LoadRewardedVideo();
  seconds(0.5);
  ASSERT_TRUE(manager->IsRewardedAdReady());
  EXPECT_EQ(sent("Admob_rAd_Loaded_H_Ecpm"), 1);
  // Set by hand so that the 0 read after the show call proves that the call cleared it.
  prefs.set_int(keys::Showing2XRewarded, 1);
  manager->ShowRewardedVideoBtnEvent();
  EXPECT_EQ(prefs.get_int(keys::Showing2XRewarded), 0);
  seconds(2.2);  // the reward comes at the end of the countdown, before the close
  EXPECT_TRUE(logged("Reward Successfully Given!"));
  EXPECT_EQ(sent("Admob_rAd_Reward_H_Ecpm"), 1);
  close_ad();
  seconds(0.5);
  EXPECT_EQ(sent("Admob_rAd_Closed_H_Ecpm"), 1);
  EXPECT_EQ(requests("rewarded-high"), 2);  // asks for the next one at once
}

}  // namespace
}  // namespace offroad::test::ads
