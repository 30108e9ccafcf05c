// Load / show cycles with random fills and latencies on the network's own threads (free
// running, not in lockstep), checking after every cycle that the status slots agree with
// what is on screen and that rewards are paid exactly for the ads watched to their end.
// The suite runs a few hundred cycles; OFFROAD_AD_SOAK_CYCLES=10000 under the thread or
// address sanitizer is the long soak.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "ads/ad_network_fixture.h"

namespace offroad::test::ads {
namespace {

class SoakTest : public AdsTest {
 protected:
  // Frames until the network has nothing due and the main thread nothing queued.
  void settle() {
    for (int i = 0; i < 200; ++i) {
      engine.tick(0.05);
      ads->wait_idle(std::chrono::milliseconds(2000));
      if (engine.main_thread().empty()) break;
    }
  }
  void check_slots(int cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_FALSE(full_screen_up());
    EXPECT_EQ(engine.time().time_scale, 1.f);
    EXPECT_NE(MediationHandler::iAdStatus, AdLoadingStatus::Loading);
    if (MediationHandler::iAdStatus == AdLoadingStatus::Loaded) {
      EXPECT_TRUE(manager->IsInterstitialAdReady());
    }
    if (manager->IsInterstitialAdReady()) {
      EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::Loaded);
    }
    EXPECT_NE(MediationHandler::riAdStatus, AdLoadingStatus::Loading);
    if (MediationHandler::riAdStatus == AdLoadingStatus::NoInventory) {
      EXPECT_FALSE(manager->IsRewardedInterstitialAdReady());
    }
    int tiers = AdmobAdsManager::Interstitial_High + AdmobAdsManager::Interstitial_Medium + AdmobAdsManager::Interstitial_Low;
    EXPECT_EQ(tiers, 1);
  }
};

TEST_F(SoakTest, CyclesWithRandomFillsKeepTheSlotsTrueToTheScreen) {
  const char* env = std::getenv("OFFROAD_AD_SOAK_CYCLES");
  const int cycles = env ? std::max(1, std::atoi(env)) : 300;
  network.lockstep = false;
  network.seed = 20261225;
  network.init_latency_ms = 0;
  network.default_behaviour = {0.6, 0, 2};
  network.interstitial_countdown_seconds = 0.1;
  network.rewarded_countdown_seconds = 0.1;
  consent();
  start();
  settle();
  ASSERT_TRUE(manager->isAdmobInitialized);
  capture.clear();

  std::mt19937 rng(7);
  int shown = 0, watched = 0, rewards = 0, empty = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    const bool rewarded = rng() % 2 == 0;
    engine.tick(AdmobAdsManager::kMaxBackoffSeconds);  // past any backoff
    if (rewarded)
      manager->LoadRewardedInterstitial();
    else
      manager->LoadInterstitial();
    settle();
    const bool ready = rewarded ? manager->IsRewardedInterstitialAdReady() : manager->IsInterstitialAdReady();
    if (!ready) {
      ++empty;
      check_slots(cycle);
      continue;
    }
    if (rewarded)
      manager->showRewardedVideoAd([&] { ++rewards; });
    else
      manager->ShowInterstitial();
    if (!full_screen_up()) {  // the ready tier is not the current one: nothing shows
      check_slots(cycle);
      continue;
    }
    ++shown;
    EXPECT_EQ(engine.time().time_scale, 0.f);
    const bool watch = rng() % 3 != 0;
    if (watch) {
      for (int i = 0; i < 4; ++i) engine.tick(0.05);
      if (rewarded) ++watched;
    }
    close_ad();
    settle();
    check_slots(cycle);
    if (HasFatalFailure()) return;
    if (cycle % 64 == 0) capture.clear();  // keep the captured console small
  }
  EXPECT_EQ(rewards, watched);
  EXPECT_GT(shown, cycles / 4);
  std::printf("soak: %d cycles, %d shown, %d rewarded ads watched to the end, %d found nothing, %zu requests\n", cycles,
              shown, watched, empty, ads->request_count());
}

}  // namespace
}  // namespace offroad::test::ads
