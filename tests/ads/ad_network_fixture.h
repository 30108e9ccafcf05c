#pragma once
// The ad manager on the local ad network, in an engine of its own: a memory preference
// store, the analytics facade on memory services (telemetry is read back from them), the
// network in lockstep with scripted fills per ad unit, and the console captured.
//
//   AdsTest: fill("interstitial-high", 0) makes that tier never fill; start() places the
//   manager; frames(n) / seconds(s) advance the game; sent("Admob_iAd_Request_H_Ecpm")
//   counts design events; requests("interstitial-high") counts network requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "analytics/analytics.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs_store.h"
#include "progress/constantss.h"
#include "progress/pref_keys.h"

namespace offroad::test::ads {

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    capture.set_forward(false);
    AdmobAdsManager::reset_static_state();
    Constantss::reset();
    CustomAnalytics::reset();
    game.initialize();
    CustomAnalytics::bind(&game, &app, &prefs);
    engine.services().set<PrefsStore>(&prefs);
    engine.services().set<GameAnalyticsService>(&game);
    engine.app().shipped_data_path = OFFROAD_ASSETS_DIR;
    engine.settings().set("ads.units.production", ids("prod"));
    engine.settings().set("ads.units.test", ids("test"));
    network.lockstep = true;
    network.init_latency_ms = 100;
    network.adapters = {{"com.offroad.ads.MobileAds", {AdapterState::Ready, "Ready", 0}}};
    network.default_behaviour = {1.0, 100, 0};
    network.interstitial_countdown_seconds = 1;
    network.rewarded_countdown_seconds = 2;
  }
  ~AdsTest() override {
    if (AdNetwork* n = AdNetwork::of(engine)) n->stop();
    CustomAnalytics::unbind();
    AdmobAdsManager::reset_static_state();
    Constantss::reset();
  }

  static nlohmann::json ids(const std::string& set) {
    nlohmann::json j;
    for (const char* format : {"interstitial", "video", "banner", "medium_banner", "rewarded", "rewarded_interstitial", "app_open"})
      for (const char* tier : {"high", "medium", "low"}) j[format][tier] = fmt::format("{}/{}-{}", set, format, tier);
    return j;
  }
  // The fill rate of a production unit ("interstitial-high").
  void fill(const std::string& unit, double rate, int latency_ms = 100) {
    network.units["prod/" + unit] = AdUnitBehaviour{rate, latency_ms, 0};
  }
  void consent() { prefs.set_int(keys::GDPRConsentAd, 1); }

  // Installs the network and places the manager (its wake runs now, its start next frame).
  AdmobAdsManager& start() {
    ads = &AdNetwork::install(engine, network);
    GameObject& holder = engine.create_object("AdsManager");
    manager = holder.add_component<AdmobAdsManager>();
    return *manager;
  }
  // Starts with consent and runs until the first loads are answered.
  AdmobAdsManager& start_initialised() {
    consent();
    start();
    seconds(0.5);
    EXPECT_TRUE(manager->isAdmobInitialized);
    return *manager;
  }

  void frames(int n) { engine.run_frames(n); }
  void seconds(double s) { engine.run_seconds(s); }

  int sent(const std::string& name) {
    EventQuery q;
    q.service = "game";
    q.name_pattern = name;
    return static_cast<int>(store.events(q).size());
  }
  std::vector<std::string> sent_names() {
    EventQuery q;
    q.service = "game";
    std::vector<std::string> names;
    for (const auto& e : store.events(q))
      if (e.kind != kInitKind) names.push_back(e.name);
    return names;
  }
  int requests(const std::string& unit) const {
    if (!ads) return 0;
    auto all = ads->requests();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const AdRequestRecord& r) { return r.unit_id == "prod/" + unit; }));
  }
  std::vector<std::string> request_units() const {
    std::vector<std::string> out;
    if (ads)
      for (const auto& r : ads->requests()) out.push_back(r.unit_id);
    return out;
  }
  bool logged(const std::string& text) const { return capture.contains(text); }
  bool full_screen_up() const { return ads && ads->presenter().full_screen_showing(); }
  void close_ad() { ads->presenter().close_full_screen(); }

  Engine engine;
  PrefsStore prefs;
  AnalyticsEventStore store{EventStoreSettings{}};
  GameAnalyticsService game{store};
  AppAnalyticsService app{store};
  LogCapture capture;
  AdNetworkSettings network;
  AdNetwork* ads = nullptr;
  AdmobAdsManager* manager = nullptr;
};

}  // namespace offroad::test::ads
