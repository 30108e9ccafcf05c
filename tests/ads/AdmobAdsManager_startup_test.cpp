// Start-up of the ad manager on the local network: consent, the adapter report and the
// first loads.
#include <gtest/gtest.h>

#include "ads/ad_network_fixture.h"

namespace offroad::test::ads {
namespace {

// Adds nothing to the shared fixture; it only names the suite.
class StartupTest : public AdsTest {};

// Three seconds pass so that a delayed start would be seen too. The same manager then starts
// normally, which shows that the earlier quiet came from the lack of consent and not from a broken
// setup.
TEST_F(StartupTest, WithoutConsentNothingIsAskedOfTheNetworkUntilTheConsentButton) {
  start();
  seconds(3);
  EXPECT_EQ(ads->initialize_count(), 0u);
  EXPECT_EQ(ads->request_count(), 0u);
  EXPECT_FALSE(manager->isAdmobInitialized);

  consent();  // what the consent screen stores before it calls initAdmob
  manager->initAdmob();
  seconds(0.5);
  EXPECT_EQ(ads->initialize_count(), 1u);
  EXPECT_TRUE(manager->isAdmobInitialized);
}

// Initialization_attempt is expected twice, once on the first frame and once more by the time the
// adapter report has come, so a count of 2 does not mean that the SDK was started twice.
TEST_F(StartupTest, WithConsentTheSdkStartsOnTheFirstFrameAndTheFirstLoadsGoOut) {
  consent();
  start();
  EXPECT_EQ(ads->initialize_count(), 0u);  // wake only
  frames(1);
  EXPECT_EQ(ads->initialize_count(), 1u);
  EXPECT_EQ(sent("Initialization_attempt"), 1);
  seconds(0.5);
  EXPECT_EQ(sent("Initialization_attempt"), 2);  // started, and the report came
  EXPECT_EQ(sent("Admob_Initialized"), 1);
  EXPECT_TRUE(logged("GG >> Admob:Initialization attempt"));
  EXPECT_TRUE(logged("GG >> Adapter: com.offroad.ads.MobileAds is initialized."));
  EXPECT_TRUE(logged("GG >> Admob consent is send"));
  // Rewarded interstitial, small banner and medium banner, in that order.
  auto units = request_units();
  // Fatal, because the next lines index the first three entries; more requests may follow them.
  ASSERT_GE(units.size(), 3u);
  EXPECT_EQ(units[0], "prod/rewarded_interstitial-high");
  EXPECT_EQ(units[1], "prod/banner-high");
  EXPECT_EQ(units[2], "prod/medium_banner-high");
  EXPECT_TRUE(manager->interstitial && manager->interstitial3 && manager->rewardBasedVideoLowEcpm);
  EXPECT_FALSE(manager->videoAd);  // made at its first request only
}

// The first two rows differ only in reachability, which changes the event sent. The third is
// online yet expects the same event as the offline row, because the adapter that is not ready is
// another one; that event alone does not show that the device was offline.
TEST_F(StartupTest, TheAdapterReportDecidesAndExplainsWhyAdsStayOff) {
  struct Case {
    const char* adapter;
    bool online;
    const char* sent;
  };
  const Case cases[] = {
      {"com.offroad.ads.MobileAds", true, "Admob_NotInitialized_With_Internet"},
      {"com.offroad.ads.MobileAds", false, "Admob_Not_Init_No_Internet"},
      {"com.offroad.ads.mediation.HouseAdsAdapter", true, "Admob_Not_Init_No_Internet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    AdmobAdsManager::reset_static_state();
    network.adapters = {{c.adapter, {AdapterState::NotReady, "Timeout", 0}}};
    engine.app().override_reachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
    // Counts carry over between rounds. The second and third rows expect the same event, so the
    // third starts from 1 and must reach 2.
    int before = sent(c.sent);
    AdsTest::start();
    manager->initAdmob();
    seconds(0.5);
    EXPECT_EQ(sent(c.sent), before + 1);
    EXPECT_FALSE(manager->isAdmobInitialized);
    EXPECT_TRUE(logged(std::string("GG >> Adapter: Timeout not ready.Name=") + c.adapter));
    EXPECT_FALSE(manager->interstitial);  // no ad objects without the SDK's own adapter
    // Removes this round's manager, so that it is not still running when the next round resets the
    // static state and starts its own.
    engine.destroy_immediate(&manager->game_object());
  }
}

// All three adapters here are ready, and the initialised event is sent once for each. The three ad
// units are still requested only once, so repeated load calls must not reach the network while the
// first is under way.
TEST_F(StartupTest, TwoReadyAdaptersMakeTheFirstLoadsTwiceAndTheSecondCallsFindThemLoading) {
  network.adapters = {{"com.offroad.ads.MobileAds", {AdapterState::Ready, "Ready", 0}},
                      {"com.offroad.ExampleClass", {AdapterState::Ready, "Ready", 0}},
                      {"com.other.Adapter", {AdapterState::Ready, "Ready", 0}}};
  start_initialised();
  EXPECT_EQ(sent("Admob_Initialized"), 3);
  EXPECT_EQ(requests("rewarded_interstitial-high"), 1);
  EXPECT_EQ(requests("banner-high"), 1);
  EXPECT_EQ(requests("medium_banner-high"), 1);
}

TEST_F(StartupTest, TestAdsTakeEveryIdFromTheTestSet) {
  // Set before start-up, because the ids are chosen and the first requests sent during it.
  engine.settings().set("ads.enable_test_ads", true);
  start_initialised();
  EXPECT_EQ(manager->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM, "test/interstitial-low");
  EXPECT_EQ(manager->interstitial2->ad_unit_id(), "test/interstitial-medium");
  for (const auto& unit : request_units()) EXPECT_TRUE(unit.starts_with("test/")) << unit;
}

// No consent is given, so the manager exists but never initialises. The calls cover loading,
// showing and hiding, and the checks look at requests, readiness, the reward callback and visible
// banners, since a call could leak through any of these.
TEST_F(StartupTest, BeforeInitialisationEveryOperationIsInert) {
  start();
  frames(2);
  int rewarded = 0;
  manager->LoadInterstitial();
  manager->LoadVideo();
  manager->LoadRewardedVideo();
  manager->LoadRewardedInterstitial();
  manager->LoadSmallBanner();
  manager->LoadMediumBanner();
  manager->ShowInterstitial("GamePlayAD");
  manager->ShowSmallBanner(BannerPosition::Top);
  manager->ShowMediumBanner(BannerPosition::BottomLeft);
  manager->HideSmallBannerEvent();
  manager->showRewardedVideoAd([&] { ++rewarded; });
  manager->LoadAppOpenAd();
  manager->ShowAppOpenAd();
  manager->checkAppOpenFromRemoteConfig();
  seconds(1);
  EXPECT_EQ(ads->request_count(), 0u);
  EXPECT_FALSE(manager->IsInterstitialAdReady() || manager->IsSmallBannerReady() || manager->IsRewardedInterstitialAdReady());
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(ads->presenter().visible_banners(), 0);
}

// The manager is added by hand instead of through the fixture's start(), so consent is present but
// no SDK is there to answer. The failure must end in a log entry, with the manager left
// uninitialised.
TEST_F(StartupTest, WithoutAnSdkInitialisationFailsQuietly) {
  consent();
  GameObject& holder = engine.create_object("AdsManager");
  manager = holder.add_component<AdmobAdsManager>();
  frames(2);
  EXPECT_TRUE(logged("E_Admob_Initialization"));
  EXPECT_FALSE(manager->isAdmobInitialized);
}

TEST_F(StartupTest, TheRemoteSwitchBlocksFullScreenLoadsButNotBanners) {
  // Set before initialisation, because the rewarded interstitial is among the first loads and
  // would otherwise already have gone out.
  Constantss::adsRemoteConfigStatus = "0";
  start_initialised();
  manager->LoadInterstitial();
  manager->LoadRewardedVideo();
  seconds(0.5);
  EXPECT_EQ(requests("rewarded_interstitial-high"), 0);
  EXPECT_EQ(requests("interstitial-high"), 0);
  EXPECT_EQ(requests("rewarded-high"), 0);
  // The banner request shows that start-up did run, so the zeros above come from the switch.
  EXPECT_EQ(requests("banner-high"), 1);
  EXPECT_TRUE(manager->IsSmallBannerReady());
}

}  // namespace
}  // namespace offroad::test::ads
