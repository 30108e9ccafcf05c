/*
 * Pins down the exact event names, fields and console lines that the static helpers
 * CustomAnalytics and Constant produce. A test calls a helper, the helper passes the event to the
 * game service, the app service or both, and the services write to the fixture's store.
 * events_of() and names_of() read the events back, and lines() gives the captured console output.
 * Consent value, bootstrap flag and bindings are static, so the fixture resets them around each
 * test; the unbound test has no fixture and does this itself.
 */
#include <functional>
#include <thread>

#include "facade_fixture.h"

namespace offroad {
namespace {

using Lines = std::vector<std::string>;

struct CustomAnalyticsTest : test::analytics::FacadeTest {
  // The base constructor has already bound the services at this point, so app events can be
  // recorded from the first call of a test.
  CustomAnalyticsTest() { app.set_analytics_collection_enabled(true); }
};

TEST_F(CustomAnalyticsTest, DesignEventTurnsEverySpaceIntoAnUnderscore) {
  CustomAnalytics::logDesignEvent("Interstitial Not Found!");
  EXPECT_EQ(names_of("app"), Lines{"Interstitial_Not_Found!"});
  // Both lines carry the name after replacement, and the second repeats the first behind a GG >>
  // prefix.
  EXPECT_EQ(lines(), (Lines{"Analytics: Interstitial_Not_Found!", "GG >> Analytics: Interstitial_Not_Found!"}));
  EXPECT_TRUE(names_of("game").empty());
}

TEST_F(CustomAnalyticsTest, SpaceReplacementChangesSpacesOnly) {
  // Runs are not collapsed: the two leading and the two middle spaces give four underscores, while
  // the tab stays.
  EXPECT_EQ(CustomAnalytics::replace_spaces("  a\tb  C!"), "__a\tb__C!");
  EXPECT_EQ(CustomAnalytics::replace_spaces(""), "");
}

// Every app-analytics operation: the event it sends and its console lines, in order.
struct AppCase {
  // Printed when a check fails, to tell which row of the table it was.
  const char* what;
  std::function<void()> call;
  std::string event;
  Lines lines;
};

TEST_F(CustomAnalyticsTest, AppOperationsSendTheirEventAndWriteTheirLinesInOrder) {
  // The overloads differ on purpose in this table. With "Try Car", the two-argument start keeps
  // the space (level_started_Try Car_TryCar_Btn) and the three-argument start replaces it
  // (level_started_Try_Car_3). A world name never enters the event; the three-argument fail shows
  // it in its lines only, with its space kept: Snow W:Mud_Run:4.
  const std::vector<AppCase> cases = {
      {"two-argument start keeps spaces; lines have no _ after level_started",
       [] { CustomAnalytics::logLevelStarted("Level_No", "7"); },
       "level_started_Level_No_7",
       {"level  Level_No", "Analytics: level_startedLevel_No_7", "Analytics: logLevelStarted:Level_No:7",
        "GG >> logLevelStarted:Level_No:7"}},
      {"two-argument start with a space", [] { CustomAnalytics::logLevelStarted("Try Car", "TryCar_Btn"); },
       "level_started_Try Car_TryCar_Btn",
       {"level  Try Car", "Analytics: level_startedTry Car_TryCar_Btn", "Analytics: logLevelStarted:Try Car:TryCar_Btn",
        "GG >> logLevelStarted:Try Car:TryCar_Btn"}},
      {"three-argument start replaces spaces, ignores the world",
       [] { CustomAnalytics::logLevelStarted("Green World", "Try Car", "3"); },
       "level_started_Try_Car_3",
       {"Analytics: level_startedTry_Car_3", "GG >> level_startedTry_Car_3"}},
      {"two-argument fail", [] { CustomAnalytics::logLevelFailed("Mud Run", "4"); }, "level_failed_Mud_Run_4",
       {"Analytics: level_failed_Mud_Run_4", "GG >> level_failed_Mud_Run_4"}},
      {"three-argument fail names the world unchanged", [] { CustomAnalytics::logLevelFailed("Snow W", "Mud Run", "4"); },
       "level_failed_Mud_Run_4",
       {"Analytics: level_failed_Mud_Run_4", "Analytics: logLevelFailed:Snow W:Mud_Run:4",
        "GG >> logLevelFailed:Snow W:Mud_Run:4"}},
      {"two-argument complete", [] { CustomAnalytics::logLevelCompleted("Hill Top", "9"); },
       "level_completed_Hill_Top_9", {"Analytics: level_completed_Hill_Top_9", "GG >> level_completed_Hill_Top_9"}},
      {"three-argument complete is the same", [] { CustomAnalytics::logLevelCompleted("W", "Hill Top", "9"); },
       "level_completed_Hill_Top_9", {"Analytics: level_completed_Hill_Top_9", "GG >> level_completed_Hill_Top_9"}},
      {"notification keeps spaces", [] { CustomAnalytics::logNotificationOpened("Daily Gift"); }, "Open_Daily Gift",
       {"level  Daily Gift", "Analytics: Open_Daily Gift", "GG >> Open_Daily Gift"}},
  };
  for (const AppCase& c : cases) {
    // Console lines are cleared for each row, but stored events pile up over the loop, so the
    // event check works with the count taken before the call.
    capture.clear();
    const std::size_t before = events_of("app").size();
    c.call();
    const auto events = events_of("app");
    // Catches a missing event as well as a doubled one, and must stop the test here because back()
    // on an empty vector is undefined.
    ASSERT_EQ(events.size(), before + 1) << c.what;
    EXPECT_EQ(events.back().name, c.event) << c.what;
    EXPECT_EQ(lines(), c.lines) << c.what;
  }
  EXPECT_TRUE(names_of("game").empty());
}

TEST_F(CustomAnalyticsTest, AFailingAppServiceIsCaughtAndOnlyTheErrorLineIsWritten) {
  // The service throws, the facade catches it, and one error line takes the place of the usual
  // two.
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent(""));  // the service refuses an empty name
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_TRUE(lines()[0].starts_with("Analytics: Error in Analytics: offroad::AnalyticsEventError: ")) << lines()[0];
  EXPECT_NE(lines()[0].find("the name is empty"), std::string::npos);
  EXPECT_TRUE(names_of("app").empty());

  // The preparation is not guarded: its line stays, the lines after the failing call go.
  capture.clear();
  const std::string too_long(300, 'x');
  // The "level  " line is written before the guarded call and so survives. The service then
  // refuses the name, which at 316 characters is the 300 plus the prefix level_started_ and the
  // suffix _1.
  EXPECT_NO_THROW(CustomAnalytics::logLevelStarted(too_long, "1"));
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0], "level  " + too_long);
  EXPECT_TRUE(lines()[1].starts_with("Analytics: Error in Analytics: "));
}

TEST_F(CustomAnalyticsTest, FailureTextNamesTheTypeAndTheMessage) {
  // The type name comes with its namespace, then a colon and the what() text; the error lines
  // above have the same form.
  EXPECT_EQ(CustomAnalytics::failure_text(std::runtime_error("disk full")), "std::runtime_error: disk full");
}

// The helpers build both progression parts: "ModSelection" with 2 on a start becomes
// GA_ModSelection and Level_2_Start. The event's name joins status and parts with colons, as in
// Fail:GA_Level_No:Level_5_Fail. These calls write no console line and do not touch the app
// service.
TEST_F(CustomAnalyticsTest, GameOperationsSendProgressionStringsAndPrefixedDesignEvents) {
  CustomAnalytics::Analytics_ProgressionEvent_Start("ModSelection", 2);
  CustomAnalytics::Analytics_ProgressionEvent_Fail("Level_No", 5);
  CustomAnalytics::Analytics_ProgressionEvent_Complete("Level_No", 12);
  CustomAnalytics::Analytics_DesignEvent("3X_Coins");
  const auto events = events_of("game");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(field(events[0], "status"), "Start");
  EXPECT_EQ(field(events[0], "progression01"), "GA_ModSelection");
  EXPECT_EQ(field(events[0], "progression02"), "Level_2_Start");
  EXPECT_EQ(events[1].name, "Fail:GA_Level_No:Level_5_Fail");
  EXPECT_EQ(events[2].name, "Complete:GA_Level_No:Level_12_Complete");
  EXPECT_EQ(events[3].name, "GA_3X_Coins");
  EXPECT_EQ(events[3].kind, "design");
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(names_of("app").empty());
}

// Walks the stored value through 0, 1, 2 and back to 0. The first three are seen because each
// earlier result was below 2; the last is not, since 2 is already held in the static ConsentValue.
TEST_F(CustomAnalyticsTest, ConsentValueIsReloadedWhileBelowTwoAndCachedFromTwoOn) {
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);  // unset
  prefs.set_int("ConsentValue", 1);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);  // read again
  prefs.set_int("ConsentValue", 2);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
  prefs.set_int("ConsentValue", 0);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);  // cached for the run
  EXPECT_EQ(CustomAnalytics::ConsentValue, 2);
}

TEST(CustomAnalyticsUnbound, WritesItsLinesAndSendsNothing) {
  LogCapture capture;
  capture.set_forward(false);
  // No fixture here, so bindings and cached consent left by other code are cleared by hand.
  CustomAnalytics::unbind();
  CustomAnalytics::reset();
  CustomAnalytics::logDesignEvent("Pause Btn");
  CustomAnalytics::Analytics_ProgressionEvent_Start("Level_No", 1);
  Constant::LogDesignEvent("x");
  // Two lines come from the first call and one from the last; the progression call writes none.
  // Without a preference store, consent then reads as 0.
  EXPECT_EQ(capture.lines(), (Lines{"Analytics: Pause_Btn", "GG >> Analytics: Pause_Btn", "event Is:: x"}));
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
}

// --- Constant ---

struct ConstantTest : test::analytics::FacadeTest {
  // With collection on, an empty app service in the tests below is due to the helper's own check
  // of analyticsInitialized.
  ConstantTest() { app.set_analytics_collection_enabled(true); }
};

TEST_F(ConstantTest, LogDesignEventReachesTheAppServiceOnlyOnceAnalyticsIsInitialized) {
  Constant::LogDesignEvent("OnPressNextM_Race");
  // Unlike Analytics_DesignEvent, this helper sends the game service the name without a GA_
  // prefix.
  EXPECT_EQ(names_of("game"), Lines{"OnPressNextM_Race"});
  EXPECT_TRUE(names_of("app").empty());
  EXPECT_EQ(app.dropped_count(), 0u);  // not even offered to the app service
  EXPECT_EQ(lines(), Lines{"event Is:: OnPressNextM_Race"});

  // The flag is static; the fixture's destructor resets it for the next test.
  AnalyticsBootstrap::analyticsInitialized = true;
  Constant::LogDesignEvent("Admob_iAd_Loaded_H_Ecpm");
  EXPECT_EQ(names_of("game"), (Lines{"OnPressNextM_Race", "Admob_iAd_Loaded_H_Ecpm"}));
  EXPECT_EQ(names_of("app"), Lines{"Admob_iAd_Loaded_H_Ecpm"});
}

TEST_F(ConstantTest, LogDesignEventFromAnAdSdkThread) {
  AnalyticsBootstrap::analyticsInitialized = true;
  std::thread sdk([] { Constant::LogDesignEvent("Admob_Initialized"); });
  // Joining first means the call has finished, and its writes are visible here, before the store
  // is read.
  sdk.join();
  EXPECT_EQ(names_of("game"), Lines{"Admob_Initialized"});
  EXPECT_EQ(names_of("app"), Lines{"Admob_Initialized"});
}

// analyticsInitialized is not set, yet the app events arrive: the mission helpers do not wait for
// that flag. The app name is built from the same parts as the progression, for example
// LevelStarted, _M_Race and _Level_4.
TEST_F(ConstantTest, MissionEventsSendProgressionsAppEventsAndLines) {
  Constant::MissionOrLevelStartedEventLog("M_Race", 4);
  Constant::MissionOrLevelFailEventLog("M_Race", 4);
  Constant::MissionOrLevelCompletedEventLog("M_Race", 4);
  const auto game_events = events_of("game");
  ASSERT_EQ(game_events.size(), 3u);
  EXPECT_EQ(field(game_events[0], "status"), "Start");
  EXPECT_EQ(field(game_events[0], "progression01"), "_M_Race");
  EXPECT_EQ(field(game_events[0], "progression02"), "Level_4");
  EXPECT_EQ(field(game_events[1], "status"), "Fail");
  EXPECT_EQ(field(game_events[1], "progression02"), "Level_4");
  EXPECT_EQ(field(game_events[2], "status"), "Complete");
  EXPECT_EQ(field(game_events[2], "progression01"), "_M_Race");
  EXPECT_EQ(field(game_events[2], "progression02"), "_Level_4");  // the completed event's leading underscore
  EXPECT_EQ(names_of("app"),
            (Lines{"LevelStarted_M_Race_Level_4", "LevelFail_M_Race_Level_4", "LevelComplete_M_Race_Level_4"}));
  EXPECT_EQ(lines(), (Lines{"GG >>LevelStarted_M_Race_Level_4", "GG >>LevelFail_M_Race_Level_4",
                            "GG >>LevelComplete_M_Race_Level_4"}));
}

TEST_F(ConstantTest, TheOtherHelpersFeedTheServicesTheyName) {
  Constant::LogEvent("both");
  Constant::DesignEvent("game_only");
  Constant::AppAnalyticsEvent("app_only");
  Constant::OpenShopEventLog();
  // One purchase takes two shapes: a Sink of 1500 _Coins_ for the game service and a flat name
  // with the price for the app service. The empty item id leaves no trailing colon in the game
  // event's name.
  Constant::ItemPurchaseEventLog("Paint", 1500);
  EXPECT_EQ(names_of("game"), (Lines{"both", "game_only", "OpenShop", "Sink:_Coins_:Paint"}));
  EXPECT_EQ(names_of("app"), (Lines{"both", "app_only", "OpenShop", "Item_Paint_Price1500"}));
  const auto purchase = events_of("game").back();
  EXPECT_EQ(field(purchase, "currency"), "_Coins_");
  EXPECT_EQ(field(purchase, "amount"), "1500");
  EXPECT_EQ(field(purchase, "item_type"), "Paint");
  EXPECT_EQ(field(purchase, "item_id"), "");
  EXPECT_TRUE(lines().empty());
}

// The bool overload maps true to Source and false to Sink, uses the currency Coins, sends no item
// id and writes no line. That is why three calls leave a single line.
TEST_F(ConstantTest, ResourceEventsWriteTheirLineFirstAndMapTheFlow) {
  Constant::LogResourceEvent(ResourceFlowType::Source, "Gems", 2.5f, "Reward", "daily");
  Constant::LogResourceEvent(true, 50, "Chest");
  Constant::LogResourceEvent(false, 0.1f, "Fuel");
  EXPECT_EQ(lines(), Lines{"resource:: Source::Gems:2.5:Reward:daily"});
  const auto events = events_of("game");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "Source:Gems:Reward:daily");
  EXPECT_EQ(events[1].name, "Source:Coins:Chest");
  EXPECT_EQ(field(events[1], "amount"), "50");
  EXPECT_EQ(events[2].name, "Sink:Coins:Fuel");
  EXPECT_TRUE(names_of("app").empty());

  // An undefined flow is written to the console, and the game service drops the event.
  capture.clear();
  Constant::LogResourceEvent(ResourceFlowType::Undefined, "Coins", 1, "x", "y");
  // The line is there although the event is dropped, because it is written before the service is
  // called.
  EXPECT_EQ(lines().front(), "resource:: Undefined::Coins:1:x:y");
  EXPECT_EQ(game.dropped_count(), 1u);
}

}  // namespace
}  // namespace offroad
