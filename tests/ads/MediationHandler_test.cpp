/*
 * Exercises the behaviour MediationHandler gives its implementations, plus guarded_ad_call,
 * without an ad network. ScriptedMediationHandler overrides the format operations and records each
 * call by name, so a case calls a base-class convenience and then reads which operation it
 * reached. The load status slots are static and belong to no instance, so they need an explicit
 * reset.
 */
#include "ads/MediationHandler.h"

#include <gtest/gtest.h>

#include "ads/guarded_ad_call.h"
#include "ads/register_ads_components.h"
#include "ads/scripted_mediation_handler.h"
#include "platform/core/core.h"

namespace offroad {
namespace {

using test::ScriptedMediationHandler;

TEST(MediationHandler, RewardedRequestShowsTheRewardedInterstitialWhenOneIsReady) {
  Engine engine;
  auto* ads = engine.create_object("Ads").add_component<ScriptedMediationHandler>();
  ads->rewarded_interstitial_ready = true;
  int rewards = 0;
  // The scripted handler pays out at once by default, so the reward is counted before this call
  // returns.
  ads->showRewardedVideoAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ads->count("ShowRewardedInterstitialAd"), 1);
  EXPECT_EQ(ads->count("ShowRewardedVideo"), 0);  // the name says video; the format is the interstitial
}

TEST(MediationHandler, RewardedRequestWithoutAReadyAdLoadsOneAndDropsTheCallback) {
  Engine engine;
  auto* ads = engine.create_object("Ads").add_component<ScriptedMediationHandler>();
  int rewards = 0;
  ads->showRewardedVideoAd([&] { ++rewards; });
  EXPECT_EQ(ads->count("LoadRewardedInterstitial"), 1);
  EXPECT_EQ(ads->count("ShowRewardedInterstitialAd"), 0);
  ads->rewarded_interstitial_ready = true;  // the ad arrives later: still no reward
  // The callback was never handed to a show operation, so nothing is pending and this returns
  // without effect.
  ads->pay_out();
  EXPECT_EQ(rewards, 0);
}

TEST(MediationHandler, ConveniencesForwardToTheFormatOperations) {
  Engine engine;
  auto* ads = engine.create_object("Ads").add_component<ScriptedMediationHandler>();
  ads->ShowSbanner(BannerPosition::Top);
  ads->ShowMbanner(BannerPosition::BottomLeft);
  ads->hideSmallBanner();
  ads->HideSmallAdaptiveBanner();
  ads->hideMediumBanner();
  // Readiness queries are recorded too, so an exact match also proves that these five forward
  // without asking for readiness first.
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowSmallBanner", "ShowMediumBanner", "HideSmallBannerEvent",
                                                  "HideSmallAdaptiveBannerEvent", "HideMediumBannerEvent"}));
}

TEST(MediationHandler, FoundInThePersistentSceneAndWhileInactive) {
  Engine engine;
  EXPECT_EQ(MediationHandler::find(engine), nullptr);
  GameObject& holder = engine.create_object("AdsManager");
  auto* ads = holder.add_component<ScriptedMediationHandler>();
  engine.dont_destroy_on_load(holder);
  // A lookup limited to active objects of the current scene would miss this holder on both counts.
  holder.set_active(false);
  EXPECT_EQ(MediationHandler::find(engine), ads);
}

TEST(MediationHandler, StatusSlotsStartNotLoadedAndReset) {
  EXPECT_EQ(static_cast<int>(AdLoadingStatus::NoInventory), 3);
  MediationHandler::riAdStatus = AdLoadingStatus::Loaded;
  MediationHandler::iAdStatus = AdLoadingStatus::Loading;
  MediationHandler::reset_status_slots();
  EXPECT_EQ(MediationHandler::riAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_EQ(MediationHandler::aoAdStatus, AdLoadingStatus::NotLoaded);
}

TEST(GuardedAdCall, SkipsWithoutAFacadeAndCatchesFailures) {
  Engine engine;
  std::vector<std::string> failures;
  auto note = [&](std::string_view what) { failures.emplace_back(what); };
  // A null facade means skipped, not failed: the operation, which would dereference it, isn't run
  // and the note callback hears nothing. A throw also gives false, but its text reaches the
  // callback.
  EXPECT_FALSE(guarded_ad_call(nullptr, [](MediationHandler& m) { m.LoadInterstitial(); }, note));
  EXPECT_TRUE(failures.empty());

  auto* ads = engine.create_object("Ads").add_component<ScriptedMediationHandler>();
  EXPECT_TRUE(guarded_ad_call(ads, [](MediationHandler& m) { m.ShowInterstitial("GamePlayAD"); }, note));
  ads->throw_on_call = true;
  EXPECT_FALSE(guarded_ad_call(ads, [](MediationHandler& m) { m.LoadInterstitial(); }, note));
  EXPECT_EQ(failures, (std::vector<std::string>{"scripted ad failure"}));
}

TEST(MediationHandler, OperationsCallableByNameThroughTheBaseType) {
  Engine engine;
  register_ads_components(engine.registry());
  // Only the base link is declared for the scripted type; the operation names come from
  // MediationHandler, and the call still lands in the scripted override.
  engine.registry().add<ScriptedMediationHandler>("ScriptedMediationHandler").base<MediationHandler>();
  auto* ads = engine.create_object("Ads").add_component<ScriptedMediationHandler>();
  std::string error;
  ASSERT_TRUE(engine.registry().call(*ads, "ShowInterstitial", std::string("GamePlayAd2"), &error)) << error;
  ASSERT_TRUE(engine.registry().call(*ads, "hideSmallBanner", {}, &error)) << error;
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowInterstitial:GamePlayAd2", "HideSmallBannerEvent"}));
}

}  // namespace
}  // namespace offroad
