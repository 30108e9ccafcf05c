/*
 * Takes analytics through one engine's life: install, log, flush, shut down, then read the
 * database back from disk. The engine lives in an inner block, so the final checks see only what
 * reached the file. The facade keeps static state, which is why the test resets it at both ends.
 */
#include <gtest/gtest.h>

#include "analytics/analytics.h"
#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/analytics_sdk/analytics_temp_dir.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"

namespace offroad {
namespace {

TEST(AnalyticsServices, InstallBindsTheFacadeAndShutdownWritesEveryEvent) {
  test::analytics::TempDir dir;
  LogCapture capture;
  capture.set_forward(false);
  CustomAnalytics::reset();
  {
    Engine engine;
    engine.app().persistent_data_path = dir.path();
    engine.app().version = "4.5.6";
    // Long compared with the test, so the events found at the end are there because of the flush
    // and shutdown, not a timed write.
    engine.settings().set("analytics.write_interval_seconds", 60);
    // The preference store is registered before the install, which binds the facade to it.
    engine.services().add(std::make_unique<PrefsStore>());
    engine.services().get<PrefsStore>()->set_int("ConsentValue", 1);
    install_analytics_services(engine);

    auto* store = engine.services().get<AnalyticsEventStore>();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->uploader());  // no collector URL: nothing leaves the machine
    EXPECT_EQ(CustomAnalytics::game_service(), engine.services().get<GameAnalyticsService>());
    EXPECT_EQ(CustomAnalytics::app_service(), engine.services().get<AppAnalyticsService>());
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);  // through the engine's preference store

    CustomAnalytics::game_service()->initialize();
    CustomAnalytics::Analytics_DesignEvent("Pause_Btn");
    // The facade adds the GA_ prefix; Constant::LogDesignEvent below sends its name as it is.
    EXPECT_TRUE(store->has_event("game", "GA_Pause_Btn"));  // what expect-event asks
    Constant::LogDesignEvent("Admob_Initialized");
    flush_analytics_services(engine);
    shutdown_analytics_services(engine);
    EXPECT_FALSE(CustomAnalytics::game_service());
    Constant::LogDesignEvent("after_quit");  // unbound: goes nowhere, no crash
  }
  auto db = EventDatabase::open_read_only(dir / "analytics.db");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->last_session()->app_version, "4.5.6");
  // A recorded after_quit would make this 4.
  EXPECT_EQ(db->count({"", "game", "", 0}), 3);  // init, GA_Pause_Btn, Admob_Initialized
  CustomAnalytics::reset();
}

}  // namespace
}  // namespace offroad
