/*
 * Follows analytics start-up from consent to the first event in both services. On its first frame
 * AnalyticsBootstrap reads the stored consent and either schedules AnalyticsInit for four game
 * seconds later or logs a line and waits for AnalyticsInit_External. AnalyticsInit has a worker
 * check the dependencies; the answer queues for the main thread, where a tick applies it. The
 * cases therefore need both game time, from ticks, and real time, from sleeps.
 */
#include <chrono>
#include <thread>

#include "facade_fixture.h"
#include "platform/core/engine.h"

namespace offroad {
namespace {

using Lines = std::vector<std::string>;

// An engine whose services are the fixture's, with the analytics components registered.
struct BootstrapTest : test::analytics::FacadeTest {
  // The engine gets only the addresses of these services. A case that swaps in a local one has to
  // put the fixture's back before returning, as the engine member outlives the local.
  BootstrapTest() {
    register_analytics_components(engine.registry());
    engine.services().set<PrefsStore>(&prefs);
    engine.services().set<GameAnalyticsService>(&game);
    engine.services().set<AppAnalyticsService>(&app);
  }

  AnalyticsBootstrap& add_bootstrap() {
    GameObject& splash = engine.create_object("Splash");
    return *splash.add_component<AnalyticsBootstrap>();
  }
  // Frames of 1/60 s until the flag is set or `seconds` of game time pass; the dependency
  // check answers on a worker, so each frame also gives it a moment of real time.
  bool run_until_initialized(double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      engine.tick(1.0 / 60);
      if (AnalyticsBootstrap::analyticsInitialized) return true;
      // A scheduled check can't be running before the delay has passed, so those frames go by
      // without sleeping. With 5 seconds the loop makes at most 300 ticks.
      if (engine.time().time > AnalyticsBootstrap::kStartDelaySeconds) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return AnalyticsBootstrap::analyticsInitialized;
  }

  Engine engine;  // after the services it points at: it goes first
};

TEST_F(BootstrapTest, StoredConsentSwitchesTheAppServiceOnFourSecondsLater) {
  prefs.set_int("GDPRConsentAd", 1);
  AnalyticsBootstrap& bootstrap = add_bootstrap();
  // 7 is the value before any answer; the check overwrites it, with 0 on success.
  EXPECT_EQ(bootstrap.dependencyStatus, 7);
  // 230 frames at 1/60 s are about 3.83 s, just short of the delay.
  engine.run_frames(60 * 3 + 50);  // 3.8 s
  EXPECT_TRUE(bootstrap.is_invoking("AnalyticsInit"));
  EXPECT_FALSE(AnalyticsBootstrap::analyticsInitialized);

  ASSERT_TRUE(run_until_initialized(5));
  EXPECT_GE(engine.time().time, 4.0);
  EXPECT_EQ(bootstrap.dependencyStatus, 0);
  EXPECT_TRUE(PromoAdIds::Check_Analytics);
  EXPECT_TRUE(app.collection_enabled());
  EXPECT_TRUE(capture.contains("Enabling data collection."));
  EXPECT_FALSE(capture.contains("accept Privacy Policy"));
}

TEST_F(BootstrapTest, TheStartWaitsInGameTime) {
  prefs.set_int("GDPRConsentAd", 1);
  add_bootstrap();
  engine.time().time_scale = 0;  // paused
  engine.run_frames(60 * 10);
  EXPECT_FALSE(AnalyticsBootstrap::analyticsInitialized);
  engine.time().time_scale = 1;
  // None of the paused frames counted, so the full 4 s still lie ahead; 6 leaves room for the
  // worker's answer.
  EXPECT_TRUE(run_until_initialized(6));
}

TEST_F(BootstrapTest, WithoutConsentNothingStartsUntilThePlayerAgrees) {
  AnalyticsBootstrap& bootstrap = add_bootstrap();
  engine.tick(1.0 / 60);
  EXPECT_EQ(lines(), Lines{"GG >> accept Privacy Policy for data collection"});
  EXPECT_FALSE(bootstrap.is_invoking());
  engine.run_frames(60 * 10);
  EXPECT_FALSE(AnalyticsBootstrap::analyticsInitialized);

  // The consent screen's agree button, by name as a scene binding calls it.
  ASSERT_TRUE(engine.registry().call(bootstrap, "AnalyticsInit_External", {}));
  // The delay counts from the agreement, not from the first frame: ten seconds have already gone
  // by, yet 3.83 s later the service is still off.
  engine.run_frames(60 * 3 + 50);
  EXPECT_FALSE(AnalyticsBootstrap::analyticsInitialized);
  EXPECT_TRUE(run_until_initialized(5));
  EXPECT_TRUE(app.collection_enabled());
}

TEST_F(BootstrapTest, TheAnswerIsAppliedOnTheMainThreadOnly) {
  AnalyticsBootstrap& bootstrap = add_bootstrap();
  engine.tick(1.0 / 60);
  // Called directly, this skips the four-second delay. Only a sleep follows, no tick, so the
  // queued answer has no chance to be applied yet.
  bootstrap.AnalyticsInit();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the worker has answered by now
  EXPECT_FALSE(AnalyticsBootstrap::analyticsInitialized);      // but it waits in the queue
  EXPECT_FALSE(engine.main_thread().empty());
  engine.tick(1.0 / 60);
  EXPECT_TRUE(AnalyticsBootstrap::analyticsInitialized);
}

TEST_F(BootstrapTest, AnUnavailableServiceStaysOffForTheRun) {
  AppAnalyticsSettings failing;
  failing.dependency_check_seconds = 0;
  failing.dependency_status = DependencyStatus::UnavailablePermission;
  AppAnalyticsService broken(store, failing);
  engine.services().set<AppAnalyticsService>(&broken);
  prefs.set_int("GDPRConsentAd", 1);
  AnalyticsBootstrap& bootstrap = add_bootstrap();
  EXPECT_FALSE(run_until_initialized(6));
  engine.run_frames(10);
  // 4 is UnavailablePermission as a number.
  EXPECT_EQ(bootstrap.dependencyStatus, 4);
  EXPECT_TRUE(capture.contains("Could not resolve all app analytics dependencies: UnavailablePermission"));
  EXPECT_FALSE(PromoAdIds::Check_Analytics);
  EXPECT_FALSE(broken.collection_enabled());
  engine.services().set<AppAnalyticsService>(&app);
}

TEST_F(BootstrapTest, AnAnswerForADestroyedBootstrapIsIgnored) {
  AnalyticsBootstrap& bootstrap = add_bootstrap();
  engine.tick(1.0 / 60);
  bootstrap.AnalyticsInit();
  engine.destroy(&bootstrap.game_object());
  engine.tick(1.0 / 60);
  // The sleep lets the worker finish, and the frames then run whatever it queued for a component
  // that no longer exists.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  engine.run_frames(5);
  EXPECT_FALSE(AnalyticsBootstrap::analyticsInitialized);
}

TEST_F(BootstrapTest, LogDesignEventReachesBothServicesOnceTheStartUpIsDone) {
  app.set_analytics_collection_enabled(false);
  prefs.set_int("GDPRConsentAd", 1);
  add_bootstrap();
  // Sent before start-up is done, so it reaches the game service alone; it isn't kept for the app
  // service to receive later.
  Constant::LogDesignEvent("Initialization_attempt");
  ASSERT_TRUE(run_until_initialized(6));
  Constant::LogDesignEvent("Admob_Initialized");
  EXPECT_EQ(names_of("game"), (Lines{"Initialization_attempt", "Admob_Initialized"}));
  EXPECT_EQ(names_of("app"), Lines{"Admob_Initialized"});
}

TEST_F(BootstrapTest, CustomAnalyticsInitialisesTheGameServiceWhenItStarts) {
  AnalyticsEventStore own_store{EventStoreSettings{}};
  // A service with its own store, so the single initialize event counted below can come only from
  // this case.
  GameAnalyticsService fresh(own_store);
  engine.services().set<GameAnalyticsService>(&fresh);
  GameObject& holder = engine.create_object("Analytics");
  holder.add_component<CustomAnalytics>();
  EXPECT_FALSE(fresh.is_initialized());
  engine.tick(1.0 / 60);
  EXPECT_TRUE(fresh.is_initialized());
  fresh.initialize();  // the ad manager's own path: harmless
  EXPECT_EQ(own_store.events({"", "game", "initialize", 0}).size(), 1u);
  engine.services().set<GameAnalyticsService>(&game);
}

TEST_F(BootstrapTest, RegistryKnowsTheFieldsAndOperations) {
  const TypeInfo* bootstrap = engine.registry().find("AnalyticsBootstrap");
  ASSERT_TRUE(bootstrap);
  EXPECT_TRUE(bootstrap->find_field("dependencyStatus"));
  for (const char* op : {"AnalyticsInit_External", "AnalyticsInit", "InitializeAnalytics"})
    EXPECT_TRUE(bootstrap->find_operation(op)) << op;

  app.set_analytics_collection_enabled(true);
  GameObject& holder = engine.create_object("Analytics");
  auto* facade = holder.add_component<CustomAnalytics>();
  // The app service receives the name with its space turned into an underscore.
  ASSERT_TRUE(engine.registry().call(*facade, "logDesignEvent", std::string("Rate Us")));
  EXPECT_EQ(names_of("app"), Lines{"Rate_Us"});
}

}  // namespace
}  // namespace offroad
