// What the ad layer costs the game's main thread:
//   BM_DispatchOneSdkEvent  one SDK event's work handed to the main thread and run there
//                           (the manager's queued interstitial "loaded" work)   target < 5 µs
//   BM_DrawBanner           one frame of a shown banner: the presenter's update and painting
//                           its canvas into the UI draw list                      target < 0.1 ms
#include <benchmark/benchmark.h>

#include "ads/AdmobAdsManager.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/core/core.h"
#include "platform/render/texture.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/ui.h"

namespace offroad {
namespace {

struct Quiet {
  Quiet() { set_console_log_enabled(false); }
  ~Quiet() { set_console_log_enabled(true); }
};

AdNetworkSettings bench_settings() {
  AdNetworkSettings s;
  s.lockstep = true;
  s.init_latency_ms = 0;
  s.default_behaviour = {1.0, 0, 0};
  s.adapters = {{"com.offroad.ads.MobileAds", {AdapterState::Ready, "Ready", 0}}};
  return s;
}

void BM_DispatchOneSdkEvent(benchmark::State& state) {
  Quiet quiet;
  AdmobAdsManager::reset_static_state();
  Engine engine;
  engine.app().shipped_data_path = OFFROAD_ASSETS_DIR;
  AdNetwork& network = AdNetwork::install(engine, bench_settings());
  auto* manager = engine.create_object("AdsManager").add_component<AdmobAdsManager>();
  manager->isAdmobInitialized = true;
  manager->CreateAdsObjects();
  manager->LoadInterstitial();
  engine.run_frames(2);  // loaded: every later "loaded" event finds its work already done
  auto ad = manager->interstitial;
  for (auto _ : state) {
    ad->on_loaded.raise();  // what the SDK's thread does: the handler queues the work
    engine.main_thread().drain();
  }
  network.stop();
  AdmobAdsManager::reset_static_state();
}
BENCHMARK(BM_DispatchOneSdkEvent);

void BM_DrawBanner(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  engine.app().shipped_data_path = OFFROAD_ASSETS_DIR;
  UiSystem::install(engine);
  AdNetwork& network = AdNetwork::install(engine, bench_settings());
  auto banner = network.create_banner("bench/banner", AdSize::Banner(), AdPosition::Top);
  banner->load(AdRequest{});
  engine.run_frames(3);
  if (network.presenter().visible_banners() != 1) state.SkipWithError("the banner did not show");
  UiPainter painter;
  UiDrawList list;
  for (auto _ : state) {
    network.presenter().update(1.f / 60);
    list.clear();
    painter.paint(engine, {1920, 1080}, list);
    benchmark::DoNotOptimize(list.quads);
  }
  network.stop();
}
BENCHMARK(BM_DrawBanner);

}  // namespace
}  // namespace offroad
