/*
 * Checks the two analytics services, the game one and the app one, on top of a memory-only event
 * store, and how their settings are read. Calls go through a service, and the tests then query the
 * store for what was recorded or ask the service how much it dropped. Both services have a gate:
 * the game service takes events after initialize(), the app service once collection is switched
 * on. They differ on malformed input, which the game service drops and counts while the app
 * service throws. The dependency check runs on a worker, but its answer arrives when the caller
 * drains the main-thread queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/settings.h"

namespace offroad {
namespace {

std::string field_text(const RecordedEvent& e, std::string_view key) {
  for (const EventField& f : e.fields)
    if (f.key == key) {
      if (const auto* s = std::get_if<std::string>(&f.value)) return *s;
      if (const auto* d = std::get_if<double>(&f.value)) return fmt::format("{}", *d);
      return fmt::format("{}", std::get<std::int64_t>(f.value));
    }
  return "<none>";
}

// The member order matters: the service is built on the store, so the store comes first and is
// destroyed after it. The capture outlives both and keeps expected warnings out of the test
// output.
struct GameServiceTest : ::testing::Test {
  GameServiceTest() { capture.set_forward(false); }
  LogCapture capture;
  AnalyticsEventStore store{EventStoreSettings{}};
  GameAnalyticsService game{store, GameAnalyticsSettings{"2.0"}};
};

TEST_F(GameServiceTest, EventsBeforeInitializeAreDroppedAndASecondInitializeIsHarmless) {
  game.design_event("too_early");
  EXPECT_EQ(game.dropped_count(), 1u);
  EXPECT_TRUE(capture.contains("before initialize()"));
  game.initialize();
  game.initialize();
  game.design_event("GA_Pause_Btn");
  const auto events = store.events({"", "game", "", 0});
  // One init event and one design event: the early event left no trace, and the second
  // initialize() added no second init record.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "init");
  EXPECT_EQ(field_text(events[0], "build"), "2.0");
  EXPECT_EQ(events[1].name, "GA_Pause_Btn");
  EXPECT_EQ(events[1].kind, "design");
}

TEST_F(GameServiceTest, ProgressionEventsCarryTheirStatusAndUpToTwoStrings) {
  game.initialize();
  game.progression_event(ProgressionStatus::Start, "GA_ModSelection", "Level_2_Start");
  game.progression_event(ProgressionStatus::Complete, "_M_Race", "_Level_4");
  game.progression_event(ProgressionStatus::Fail, "world_only");
  // The pattern picks names that contain a colon, which leaves the init event out of the count.
  const auto events = store.events({"", "", "*:*", 0});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "Start:GA_ModSelection:Level_2_Start");
  EXPECT_EQ(field_text(events[0], "status"), "Start");
  EXPECT_EQ(field_text(events[0], "progression02"), "Level_2_Start");
  EXPECT_EQ(events[1].name, "Complete:_M_Race:_Level_4");
  EXPECT_EQ(events[2].name, "Fail:world_only");
  // With a single string the second field is left out altogether and is not stored empty.
  EXPECT_EQ(field_text(events[2], "progression02"), "<none>");
}

TEST_F(GameServiceTest, ResourceEventsCarryFlowCurrencyAmountItemTypeAndId) {
  game.initialize();
  // An empty item id adds no part to the name, which ends at "Paint", yet the item_id field is
  // still written as an empty text.
  game.resource_event(ResourceFlowType::Sink, "_Coins_", 1500, "Paint", "");
  game.resource_event(ResourceFlowType::Source, "Coins", 0.1f, "Reward", "daily");
  // Sink and Source both begin with S, so one pattern fetches the two events.
  const auto events = store.events({"", "", "S*", 0});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "Sink:_Coins_:Paint");
  EXPECT_EQ(field_text(events[0], "flow"), "Sink");
  EXPECT_EQ(field_text(events[0], "amount"), "1500");
  EXPECT_EQ(field_text(events[0], "item_id"), "");
  EXPECT_EQ(events[1].name, "Source:Coins:Reward:daily");
  EXPECT_EQ(field_text(events[1], "amount"), "0.1");  // the float as written, not 0.100000001
}

TEST_F(GameServiceTest, MalformedEventsAreDroppedWithoutThrowing) {
  game.initialize();
  // Taken after initialize(), so the init event is already in the number and any later change
  // would come from a malformed event.
  const std::uint64_t before = store.recorded_count();
  EXPECT_NO_THROW(game.design_event(""));
  EXPECT_NO_THROW(game.design_event(std::string(300, 'a')));
  EXPECT_NO_THROW(game.design_event(std::string("bad\nname")));
  EXPECT_NO_THROW(game.progression_event(ProgressionStatus::Undefined, "x"));
  EXPECT_NO_THROW(game.resource_event(ResourceFlowType::Undefined, "Coins", 1, "x", ""));
  EXPECT_NO_THROW(game.resource_event(ResourceFlowType::Sink, "", 1, "x", ""));
  EXPECT_NO_THROW(game.resource_event(ResourceFlowType::Sink, "Coins", std::nanf(""), "x", ""));
  // One for each call above: an empty name, 300 characters, a line break, an undefined status, an
  // undefined flow, an empty currency and an amount that is not a number.
  EXPECT_EQ(game.dropped_count(), 7u);
  EXPECT_EQ(store.recorded_count(), before);
}

TEST_F(GameServiceTest, DesignEventsFromAnotherThreadAreAccepted) {
  game.initialize();
  std::thread sdk([&] { game.design_event("Admob_iAd_Loaded_H_Ecpm"); });
  // The join comes before the query, so the event has been handed over by the time the store is
  // asked.
  sdk.join();
  EXPECT_TRUE(store.has_event("game", "Admob_iAd_Loaded_H_Ecpm"));
}

struct AppServiceTest : ::testing::Test {
  AnalyticsEventStore store{EventStoreSettings{}};
  AppAnalyticsService app{store};
};

TEST_F(AppServiceTest, EventsWhileCollectionIsOffAreNotRecordedButCounted) {
  EXPECT_FALSE(app.collection_enabled());
  app.log_event("before_consent");
  app.log_event("before_consent_2");
  EXPECT_EQ(app.dropped_count(), 2u);
  EXPECT_FALSE(store.has_event("app", "before_consent"));
  app.set_analytics_collection_enabled(true);
  app.log_event("after_consent", {{"level", std::int64_t{3}}});
  const auto events = store.events({"", "app", "", 0});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "after_consent");
  EXPECT_EQ(field_text(events[0], "level"), "3");
  // Still 2: switching collection on neither replays the earlier events nor clears their count.
  EXPECT_EQ(app.dropped_count(), 2u);
}

TEST_F(AppServiceTest, MalformedNamesAreRefusedWithAFailureOnOrOff) {
  // Collection is still off here, so the name is checked before the gate. A bad name shows up in
  // development even when nothing is being collected.
  EXPECT_THROW(app.log_event(""), AnalyticsEventError);
  app.set_analytics_collection_enabled(true);
  // The longest name taken is 256 characters, as the accepted call below shows, so 257 is the
  // first length refused.
  EXPECT_THROW(app.log_event(std::string(257, 'n')), AnalyticsEventError);
  EXPECT_THROW(app.log_event("ok", {{"", std::int64_t{1}}}), AnalyticsEventError);
  EXPECT_NO_THROW(app.log_event(std::string(256, 'n')));
  EXPECT_NO_THROW(app.log_event("Interstitial_Not_Found!"));  // any printable text is a name
  // The two accepted calls. The refused ones threw before anything reached the store.
  EXPECT_EQ(store.events().size(), 2u);
}

TEST_F(AppServiceTest, DependencyCheckAnswersOnAWorkerAndContinuesOnTheMainThread) {
  MainThreadQueue main_thread;
  const auto game_thread = std::this_thread::get_id();
  std::optional<DependencyStatus> answer;
  std::thread::id answered_on;
  // The callback writes to locals without a lock. That works because it runs inside drain(), on
  // the thread that also reads them.
  app.check_and_fix_dependencies_async(main_thread, [&](DependencyStatus status) {
    answer = status;
    answered_on = std::this_thread::get_id();
  });
  EXPECT_FALSE(answer);  // asynchronous: nothing before the queue is drained
  // Bounds the wait, so an answer that does not come fails the test after five seconds instead of
  // hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    main_thread.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, DependencyStatus::Available);
  EXPECT_EQ(answered_on, game_thread);
}

TEST(AppService, ForcedDependencyStatusAndShutdownCancelChecks) {
  AnalyticsEventStore store{EventStoreSettings{}};
  AppAnalyticsSettings forced;
  forced.dependency_check_seconds = 0;
  forced.dependency_status = DependencyStatus::UnavailableUpdateRequired;
  AppAnalyticsService app(store, forced);
  MainThreadQueue queue;
  std::optional<DependencyStatus> answer;
  app.check_and_fix_dependencies_async(queue, [&](DependencyStatus s) { answer = s; });
  // At most 5000 passes of about a millisecond, so roughly five seconds at the least before giving
  // up.
  for (int i = 0; i < 5000 && !answer; ++i) {
    queue.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(answer, DependencyStatus::UnavailableUpdateRequired);

  AppAnalyticsSettings slow;
  // Long enough that the check is certainly pending when shutdown() is called, and that a shutdown
  // waiting for it would miss the five-second bound.
  slow.dependency_check_seconds = 30;
  AppAnalyticsService slow_app(store, slow);
  bool called = false;
  slow_app.check_and_fix_dependencies_async(queue, [&](DependencyStatus) { called = true; });
  const auto start = std::chrono::steady_clock::now();
  slow_app.shutdown();  // does not wait the 30 s out
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Runs whatever might have been queued, so that called staying false means the answer was
  // cancelled and not merely undelivered.
  queue.drain();
  EXPECT_FALSE(called);
  // With collection on, the drop that follows is due to the shutdown and not to the consent gate.
  slow_app.set_analytics_collection_enabled(true);
  slow_app.log_event("after_shutdown");
  EXPECT_EQ(slow_app.dropped_count(), 1u);
}

TEST(AnalyticsSettings, AreReadFromTheApplicationSettings) {
  Settings settings;
  settings.set("analytics.collector_url", "https://collector.example/events");
  settings.set("analytics.upload.batch", 25);
  settings.set("analytics.keep_sessions", -4);  // not usable: the default stays
  settings.set("analytics.app.dependency_status", "UnavailableOther");
  LogCapture capture;
  capture.set_forward(false);
  const AnalyticsSettings s = AnalyticsSettings::from(settings, "/tmp/data", "3.1");
  EXPECT_EQ(s.store.upload.collector_url, "https://collector.example/events");
  EXPECT_EQ(s.store.upload.batch, 25);
  EXPECT_EQ(s.store.keep_sessions, 50);
  EXPECT_EQ(s.store.app_version, "3.1");
  EXPECT_EQ(s.app.dependency_status, DependencyStatus::UnavailableOther);
  // A status can be given by number as well as by name. 8 belongs to no status, so the result is
  // empty.
  EXPECT_EQ(parse_dependency_status("4"), DependencyStatus::UnavailablePermission);
  EXPECT_FALSE(parse_dependency_status("8"));
  EXPECT_EQ(dependency_status_name(DependencyStatus::Available), "Available");
}

}  // namespace
}  // namespace offroad
