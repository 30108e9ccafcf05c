// The High / Medium / Low waterfall on the local network with scripted fills per tier.
#include <gtest/gtest.h>

#include "ads/ad_network_fixture.h"

namespace offroad::test::ads {
namespace {

// Adds nothing to AdsTest but a suite name. The tier flags and status slots read here are static
// members shared by the whole process, so AdsTest calls reset_static_state() before and after each
// case. Waits are sized by its default of 100 ms per answer: walking all three tiers takes about
// 0.3 s.
class WaterfallTest : public AdsTest {};

TEST_F(WaterfallTest, HighFailsMediumLoadsAndTheMediumAdIsShown) {
  fill("interstitial-high", 0);
  start_initialised();
  manager->LoadInterstitial();
  // Covers two answers in a row: High's refusal after 100 ms, then Medium's fill after another 100
  // ms. Low is asked only when Medium fails.
  seconds(0.5);
  EXPECT_EQ(requests("interstitial-high"), 1);
  EXPECT_EQ(requests("interstitial-medium"), 1);
  EXPECT_EQ(requests("interstitial-low"), 0);
  EXPECT_TRUE(AdmobAdsManager::Interstitial_Medium);
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::Loaded);
  EXPECT_EQ(sent("Admob_iAd_NoInventory_H_Ecpm"), 1);
  EXPECT_EQ(sent("Admob_iAd_Loaded_M_Ecpm"), 1);

  manager->ShowInterstitial("any placement");
  EXPECT_TRUE(full_screen_up());
  EXPECT_EQ(sent("Admob_iAd_WillDisplay_M_Ecpm"), 1);
  EXPECT_TRUE(logged("GG >> Admob:iad:ShowCall_M_Ecmp"));
  frames(2);
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);  // opening
  EXPECT_EQ(sent("Admob_iAd_Displayed_M_Ecpm"), 1);

  // Closing: the Medium object is replaced and the next load asks High again.
  auto old_medium = manager->interstitial2;
  close_ad();
  frames(2);
  EXPECT_EQ(sent("Admob_iAd_Closed_M_Ecpm"), 1);
  // The manager's member points to the fresh object by now, so only the copy taken before closing
  // can show that the used ad was destroyed.
  EXPECT_NE(manager->interstitial2, old_medium);
  EXPECT_TRUE(old_medium->is_destroyed());
  EXPECT_TRUE(AdmobAdsManager::Interstitial_High);
  manager->LoadInterstitial();
  seconds(0.5);
  EXPECT_EQ(requests("interstitial-high"), 2);
}

TEST_F(WaterfallTest, AllTiersFailThenNothingUntilTheGameAsksAgainAndThenOnlyAfterABackoff) {
  fill("interstitial-high", 0);
  fill("interstitial-medium", 0);
  fill("interstitial-low", 0);
  start_initialised();
  manager->LoadInterstitial();
  seconds(1);
  // One request per tier: each refusal starts the next tier, and Low's refusal ends the round with
  // NoInventory and the tier flag back on High.
  EXPECT_EQ(requests("interstitial-high") + requests("interstitial-medium") + requests("interstitial-low"), 3);
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NoInventory);
  EXPECT_TRUE(AdmobAdsManager::Interstitial_High);
  // A screen asking again at once is held back; after the backoff a new waterfall runs
  // (only when asked: nothing retries by itself), and the wait doubles with every empty one.
  manager->LoadInterstitial();
  EXPECT_EQ(requests("interstitial-high"), 1);
  EXPECT_TRUE(logged("GG >> Admob:iad:BackingOff"));
  seconds(AdmobAdsManager::kFirstBackoffSeconds);
  EXPECT_EQ(requests("interstitial-high"), 1);
  manager->LoadInterstitial();
  seconds(1);
  EXPECT_EQ(requests("interstitial-high"), 2);
  EXPECT_EQ(requests("interstitial-low"), 2);
  // The second round fails about 0.3 s after its load, leaving 0.7 s of that one-second wait.
  // Adding 2.5 gives about 3.2 s, still short of the 4 s backoff; the later 2 s make it about 5.2.
  // The refused call in between doesn't restart the wait, or the last load would be held back too.
  seconds(2.5);
  manager->LoadInterstitial();
  EXPECT_EQ(requests("interstitial-high"), 2);  // 4 s now
  seconds(2);
  manager->LoadInterstitial();
  EXPECT_EQ(requests("interstitial-high"), 3);
}

TEST_F(WaterfallTest, LoadWhileLoadingOrLoadedDoesNothing) {
  start_initialised();
  manager->LoadInterstitial();
  // The first request is still unanswered, as no frame has run; another would ask the same tier
  // twice.
  manager->LoadInterstitial();
  EXPECT_EQ(requests("interstitial-high"), 1);
  seconds(0.5);
  EXPECT_TRUE(manager->IsInterstitialAdReady());
  manager->LoadInterstitial();
  seconds(0.5);
  EXPECT_EQ(requests("interstitial-high"), 1);
}

TEST_F(WaterfallTest, OfflineLoadsReportAndStopButALoadedAdStillShows) {
  start_initialised();
  manager->LoadInterstitial();
  seconds(0.5);
  // The ad was loaded while online, so showing it needs no request. Offline, the show call writes
  // a log line in place of its ShowCall event, while a load sends one event and makes no request:
  // the High count stays at 1.
  engine.app().override_reachability(NetworkReachability::NotReachable);
  manager->ShowInterstitial();
  EXPECT_TRUE(full_screen_up());
  EXPECT_TRUE(logged("GG >> Admob:iad:ShowCall:Offline"));
  EXPECT_EQ(sent("Admob_iAd_ShowCall_H_Ecpm"), 0);
  close_ad();
  frames(2);
  manager->LoadInterstitial();
  EXPECT_EQ(sent("Offline_iAd_Load_Call"), 1);
  EXPECT_EQ(requests("interstitial-high"), 1);
}

TEST_F(WaterfallTest, AStaleEventOfATierNoLongerCurrentIsIgnoredButItsCloseIsReported) {
  start_initialised();
  manager->LoadInterstitial();
  seconds(0.5);
  manager->ShowInterstitial();
  frames(2);
  // The game moves the format on while the High ad is up (as a raised fallback would).
  AdmobAdsManager::Interstitial_High = false;
  // Exactly one tier flag is meant to be set, so lowering High goes with raising another.
  AdmobAdsManager::Interstitial_Low = true;
  auto high = manager->interstitial;
  close_ad();
  frames(2);
  EXPECT_EQ(sent("Admob_iAd_Closed_H_Ecpm"), 1);  // always reported
  EXPECT_EQ(manager->interstitial, high);         // but not replaced: High is not current
  EXPECT_TRUE(AdmobAdsManager::Interstitial_Low);
}

TEST_F(WaterfallTest, ShowUsesTheCurrentTierOnlyAndNeverLoads) {
  fill("interstitial-high", 0);
  fill("interstitial-medium", 0);
  start_initialised();
  manager->ShowInterstitial();  // nothing loaded: nothing shown, no request
  EXPECT_FALSE(full_screen_up());
  EXPECT_EQ(requests("interstitial-high"), 0);
  manager->LoadInterstitial();
  seconds(1);
  EXPECT_TRUE(AdmobAdsManager::Interstitial_Low);
  EXPECT_TRUE(manager->IsInterstitialAdReady());
  manager->ShowInterstitial();
  EXPECT_TRUE(full_screen_up());
  EXPECT_TRUE(logged("GG >> Admob:iad:WillDisplay"));
}

TEST_F(WaterfallTest, FallbackEventsKeepFewRegistrationsAndRaiseOverASnapshot) {
  FallbackEvent event;
  int runs = 0;
  // Ten registrations leave kMaxEntries entries, which is 3 as the run count shows. Unregister
  // takes off one entry per call, so three calls empty the event.
  for (int i = 0; i < 10; ++i) event.Register([&] { ++runs; });
  EXPECT_EQ(event.count(), FallbackEvent::kMaxEntries);
  event.Raise();
  EXPECT_EQ(runs, 3);
  event.Unregister();
  event.Unregister();
  event.Unregister();
  event.Unregister();  // on an empty event: nothing
  EXPECT_FALSE(event.HasRegistrations());
  FallbackEvent growing;
  // The handler adds to the very event being raised. Raise walks a copy of the list, so the
  // addition can't disturb the walk. Entries stay registered after a raise, hence the old one plus
  // the new one.
  growing.Register([&] { growing.Register([&] { ++runs; }); });
  growing.Raise();  // the entry added while raising waits for the next raise
  EXPECT_EQ(growing.count(), 2u);
}

TEST_F(WaterfallTest, TheVideoFormatFollowsTheInterstitialOnItsOwnUnits) {
  fill("video-high", 0);
  start_initialised();
  // Same steps as for interstitials, on separate flags and unit ids: High refuses, Medium fills,
  // and closing puts the flag back on High. The expected event names mix ECPM and Ecpm.
  manager->LoadVideo();
  seconds(1);
  EXPECT_EQ(requests("video-high"), 1);
  EXPECT_EQ(requests("video-medium"), 1);
  EXPECT_TRUE(manager->IsVideoAdReady());
  EXPECT_EQ(sent("Admob_vAd_Loaded_M_ECPM"), 1);
  EXPECT_TRUE(logged("GG >> Admob:vad:LoadRequest_M_ECPM"));
  manager->ShowVideo();
  EXPECT_TRUE(full_screen_up());
  close_ad();
  frames(2);
  EXPECT_EQ(sent("Admob_vAd_Closed_M_Ecpm"), 1);
  EXPECT_TRUE(AdmobAdsManager::Video_High_Ecpm);
}

// --- Banners ---

TEST_F(WaterfallTest, ASmallBannerSitsLoadedAndHiddenUntilShown) {
  start_initialised();
  // No load call comes before this: initialisation itself requests the banners.
  EXPECT_TRUE(manager->IsSmallBannerReady());
  EXPECT_TRUE(manager->IsMediumBannerReady());
  EXPECT_EQ(ads->presenter().visible_banners(), 0);
  manager->ShowSmallBanner(BannerPosition::Top);
  frames(1);
  EXPECT_EQ(ads->presenter().visible_banners(), 1);
  EXPECT_EQ(manager->SmallBanner_High_ECPM->position(), AdPosition::Top);
  manager->HideSmallBannerEvent();
  frames(1);
  EXPECT_EQ(ads->presenter().visible_banners(), 0);
  EXPECT_TRUE(logged("GG >> Admob:smallBanner:Hide"));
}

TEST_F(WaterfallTest, ABannerShownBeforeItLoadsAppearsWhenItLoads) {
  fill("banner-high", 1.0, 1000);
  start();
  consent();
  manager->initAdmob();
  // Initialisation takes 0.1 s and the High banner another second, so at 0.3 s the request is
  // still open; the later 1.2 s bring the clock to 1.5 s, past the fill at about 1.1 s.
  seconds(0.3);
  manager->ShowSmallBanner(BannerPosition::Top);
  frames(1);
  // is_visible() is the state the banner was asked for, while the presenter counts banners that
  // also have an ad to draw. The fill raises that count without another show call.
  EXPECT_TRUE(manager->SmallBanner_High_ECPM->is_visible());
  EXPECT_EQ(ads->presenter().visible_banners(), 0);  // empty until filled
  seconds(1.2);
  EXPECT_EQ(ads->presenter().visible_banners(), 1);
}

TEST_F(WaterfallTest, HighAndMediumBannersFailLowIsShownAndHidingHidesAllThree) {
  fill("banner-high", 0);
  fill("banner-medium", 0);
  start_initialised();
  seconds(0.5);
  // The refused High and Medium banners remain as objects next to Low, which is why hiding logs
  // three lines though just one banner was on screen.
  EXPECT_TRUE(manager->SmallBanner_High_ECPM && manager->SmallBanner_Medium_ECPM && manager->SmallBanner_Low_ECPM);
  EXPECT_TRUE(AdmobAdsManager::SmallBanner_LowEcpm);
  manager->ShowSmallBanner(BannerPosition::Top);
  frames(1);
  EXPECT_TRUE(manager->SmallBanner_Low_ECPM->is_visible());
  EXPECT_FALSE(manager->SmallBanner_High_ECPM->is_visible());
  EXPECT_EQ(ads->presenter().visible_banners(), 1);
  manager->HideSmallBannerEvent();
  EXPECT_FALSE(manager->SmallBanner_Low_ECPM->is_visible());
  EXPECT_FALSE(manager->SmallBanner_High_ECPM->is_visible() || manager->SmallBanner_Medium_ECPM->is_visible());
  EXPECT_EQ(std::count(capture.lines().begin(), capture.lines().end(), "GG >> Admob:smallBanner:Hide"), 3);
}

TEST_F(WaterfallTest, AMediumBannerThatSteppedToLowOfflineRequestsLowWhenShown) {
  fill("medium_banner-high", 0);
  fill("medium_banner-medium", 0);
  start();
  consent();
  manager->initAdmob();
  seconds(0.25);  // initialised; High is in flight
  engine.app().override_reachability(NetworkReachability::NotReachable);
  seconds(0.5);  // High and then Medium fail (Medium raised offline: no Low request)
  EXPECT_TRUE(AdmobAdsManager::MediumBanner_Low_Ecpm);
  // MediumBanner_Low_Ecpm is the static tier flag, MediumBannerLowEcpm the banner itself. The flag
  // has moved on but no banner exists, so the show call logs AdNotLoaded and issues the request
  // that was skipped offline.
  EXPECT_FALSE(manager->MediumBannerLowEcpm);
  engine.app().override_reachability(std::nullopt);
  manager->ShowMediumBanner(BannerPosition::BottomLeft);
  EXPECT_TRUE(logged("GG >> Admob:mediumBanner:AdNotLoaded"));
  EXPECT_EQ(requests("medium_banner-low"), 1);
}

}  // namespace
}  // namespace offroad::test::ads
