// The local ad network by itself: fills drawn from the seed, the inventory read from the
// shipped folder or an ad server, and events raised on the network's own threads.
#include "platform/ads_sdk/ads_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/core/core.h"
#include "platform/net/local_file_server.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"
#include "support/temp_dir.h"

namespace offroad {
namespace {

// Exercises the ad network from single random draws up to banners on screen. With these settings a
// unit answers 50 ms after its request and start-up adds no delay, so running the engine for some
// frames or seconds decides which events have arrived. Network tests install the network on an
// engine, create an ad, add listeners, call load and only then run the engine. Listeners may run
// on another thread, so they write to atomics. The inventory tests need no engine: they parse text
// or fetch from a local server, and read the reason for a failure from a string.
AdNetworkSettings quick(double fill = 1.0) {
  AdNetworkSettings s;
  s.lockstep = true;
  s.init_latency_ms = 0;
  s.default_behaviour = {fill, 50, 0};
  return s;
}

TEST(AdNetworkDraw, TheSameSeedGivesTheSameFillsAndAnotherSeedOthers) {
  int same = 0, differ = 0;
  for (uint64_t n = 1; n <= 200; ++n) {
    double a = ad_network_draw(7, "unit", n, 1);
    same += a == ad_network_draw(7, "unit", n, 1);
    // Two seeds may agree on a draw by chance, so the check below asks for more than 190
    // differences out of 200, while the same seed must match all 200 times.
    differ += a != ad_network_draw(8, "unit", n, 1);
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 1.0);
  }
  EXPECT_EQ(same, 200);
  EXPECT_GT(differ, 190);
}

TEST(AdNetwork, EventsAreRaisedOnTheNetworksThreadAndFillsFollowTheUnitsRate) {
  LogCapture capture;
  capture.set_forward(false);
  Engine engine;
  engine.app().shipped_data_path = OFFROAD_ASSETS_DIR;
  AdNetworkSettings s = quick();
  // Draws lie in [0, 1), so a rate of 0.0 here and the default of 1.0 for the other unit leave
  // nothing to chance.
  s.units["never"] = {0.0, 10, 0};
  AdNetwork& network = AdNetwork::install(engine, s);
  std::atomic<bool> off_main{false};
  std::atomic<int> loaded{0}, failed{0};
  const auto main_id = std::this_thread::get_id();
  auto good = network.create_interstitial("always");
  auto bad = network.create_interstitial("never");
  good->on_loaded.add([&] {
    off_main = std::this_thread::get_id() != main_id;
    ++loaded;
  });
  bad->on_failed_to_load.add([&](const AdError& e) {
    EXPECT_EQ(e.code, AdError::NoFill);
    ++failed;
  });
  good->load({});
  bad->load({});
  // One frame is shorter than the 50 ms the good unit needs. The failing unit answers after 10 ms
  // and may already have done so, hence only the loaded count is checked here.
  engine.run_frames(1);
  EXPECT_EQ(loaded, 0);  // 50 ms later
  engine.run_seconds(0.1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(off_main);
  EXPECT_TRUE(good->is_loaded());
  ASSERT_TRUE(good->creative());
  EXPECT_TRUE(good->creative()->click_url.starts_with("market://"));
  // Requests are counted whether or not they are filled, so the refused one makes the count two.
  EXPECT_EQ(network.request_count(), 2u);
}

TEST(AdNetwork, OfflineRequestsFailWithANetworkError) {
  Engine engine;
  engine.app().shipped_data_path = OFFROAD_ASSETS_DIR;
  engine.app().override_reachability(NetworkReachability::NotReachable);
  AdNetwork& network = AdNetwork::install(engine, quick());
  auto ad = network.create_rewarded("unit");
  // Starts at -1 so that an event that never arrived cannot pass for an error code. The fill rate
  // is 1.0, which leaves the missing connection as the cause of the failure.
  std::atomic<int> code{-1};
  ad->on_failed_to_load.add([&](const AdError& e) { code = e.code; });
  ad->load({});
  engine.run_seconds(0.1);
  EXPECT_EQ(code, AdError::NetworkError);
}

TEST(AdInventory, EntriesThatCouldEscapeTheFolderOrOpenOtherLinksAreSkipped) {
  LogCapture capture;
  capture.set_forward(false);
  // Each rejected object breaks one rule and is otherwise valid: a path leading upwards, an
  // absolute path, a remote picture, two link schemes that are not accepted and an unknown format.
  // Entries are skipped one by one, so a bad one does not cost the list its good one.
  auto list = parse_inventory(R"json({"creatives": [
      {"id": "ok", "format": "banner", "image": "creatives/a.png", "click_url": "https://example.com/a"},
      {"id": "up", "format": "banner", "image": "../secret.png", "click_url": "https://example.com"},
      {"id": "abs", "format": "banner", "image": "/etc/passwd", "click_url": "https://example.com"},
      {"id": "js", "format": "banner", "image": "b.png", "click_url": "javascript:alert(1)"},
      {"id": "file", "format": "banner", "image": "b.png", "click_url": "file:///etc/passwd"},
      {"id": "fmt", "format": "popup", "image": "b.png", "click_url": "https://example.com"},
      {"id": "url", "format": "banner", "image": "http://evil/b.png", "click_url": "https://example.com"},
      "not an object"]})json",
                              nullptr);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "ok");
  std::string why;
  // Text that is not JSON at all gives an empty list plus a reason. The null pointer passed above
  // shows that asking for the reason is optional.
  EXPECT_TRUE(parse_inventory("{ not json", &why).empty());
  EXPECT_FALSE(why.empty());
}

TEST(AdInventory, FromAnAdServerEveryPictureIsFetchedOnceAndLimitsHold) {
  LogCapture capture;
  capture.set_forward(false);
  LocalFileServerSettings serve;
  serve.root = std::filesystem::path(OFFROAD_ASSETS_DIR) / "ads";
  LocalFileServer server(serve);
  AdInventory inventory({{}, server.url(""), 2000, 4 << 20});
  std::string why;
  auto first = inventory.pick(CreativeFormat::MediumRectangle, 1, &why);
  ASSERT_TRUE(first) << why;
  EXPECT_GT(first->texture->width(), 0);
  EXPECT_EQ(inventory.fetches(), 2u);  // the list and the picture
  // The same pick again is served from what was already fetched, so the count stays at 2.
  inventory.pick(CreativeFormat::MediumRectangle, 1, &why);
  EXPECT_EQ(inventory.fetches(), 2u);

  // The last field caps a download at 2048 bytes, against 4 << 20 = 4194304 above. A picture over
  // the cap fails the pick with a reason instead of giving an ad without a picture.
  AdInventory tiny({{}, server.url(""), 2000, 2048});  // pictures are larger than this
  EXPECT_FALSE(tiny.pick(CreativeFormat::FullScreen, 1, &why));
  EXPECT_NE(why.find("larger"), std::string::npos) << why;

  // Nothing is expected to listen on this port, so the list itself cannot be fetched and the pick
  // comes back empty.
  AdInventory nobody({{}, "http://127.0.0.1:1/", 500, 4 << 20});
  EXPECT_FALSE(nobody.pick(CreativeFormat::Banner, 1, &why));
}

TEST(AdPresenter, BannersSitAtTheirPositionsAndSizes) {
  Engine engine;
  engine.app().shipped_data_path = OFFROAD_ASSETS_DIR;
  AdNetwork& network = AdNetwork::install(engine, quick());
  auto top = network.create_banner("a", AdSize::Banner(), AdPosition::Top);
  auto corner = network.create_banner("b", AdSize::MediumRectangle(), AdPosition::BottomLeft);
  Vec2 canvas{1920, 1080};
  EXPECT_EQ(AdPresenter::banner_size_units(*top, canvas), Vec2(320 * AdPresenter::kUnitsPerPoint, 50 * AdPresenter::kUnitsPerPoint));
  // This banner is only measured. It is never loaded, so it does not add to the two visible
  // banners counted below.
  auto smart = network.create_banner("c", AdSize::SmartBanner(), AdPosition::Top);
  EXPECT_EQ(AdPresenter::banner_size_units(*smart, canvas).x, 1920.f);
  top->load({});
  corner->load({});
  engine.run_seconds(0.2);
  EXPECT_EQ(network.presenter().visible_banners(), 2);
  GameObject* overlay = engine.find_by_path("AdsOverlay");
  ASSERT_NE(overlay, nullptr);
  // Index 1 relies on the overlay keeping its children in order: the corner banner was created and
  // loaded after the top one.
  auto* corner_rect = overlay->children()[1]->get_component<RectTransform>();
  EXPECT_EQ(corner_rect->anchor_min, Vec2(0, 0));
  EXPECT_EQ(corner_rect->size_delta, Vec2(300 * AdPresenter::kUnitsPerPoint, 250 * AdPresenter::kUnitsPerPoint));
  // Hiding takes the banner off the screen while its object stays alive; the count is read after a
  // frame has let the presenter catch up.
  corner->hide();
  engine.run_frames(1);
  EXPECT_EQ(network.presenter().visible_banners(), 1);
  // This was the test's only handle, so the presenter must not keep the banner alive or go on
  // showing it.
  top.reset();  // let go of: taken off the screen
  engine.run_frames(1);
  EXPECT_EQ(network.presenter().visible_banners(), 0);
}

}  // namespace
}  // namespace offroad
