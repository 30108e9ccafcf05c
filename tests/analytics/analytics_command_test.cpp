/*
 * Runs the analytics subcommand in process against a real event database in a temporary directory.
 * The fixture's constructor records two sessions through the services. Each test then passes
 * arguments to run(), which returns the exit code, while the report and the error text collect in
 * two string streams that the tests search. The streams belong to the fixture, so text from an
 * earlier run in the same test stays until it is cleared.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/analytics_command.h"
#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/analytics_sdk/analytics_temp_dir.h"

namespace offroad {
namespace {

using test::analytics::TempDir;

struct AnalyticsCommandTest : ::testing::Test {
  AnalyticsCommandTest() {
    // Two runs of the game: an old one, and the last one with a small funnel.
    record_run({"old_event"});
    last_session = record_run({"level_started_Level_No_1", "level_started_Level_No_1", "level_completed_Level_No_1",
                               "Open_Daily Gift"});
  }

  // The services and the store are locals, so the store is gone by the time a test reads the
  // directory. The session id is returned by value, copied out before the store is destroyed.
  std::string record_run(const std::vector<std::string>& app_events) {
    EventStoreSettings s;
    s.data_dir = dir.path();
    s.app_version = "0.9";
    AnalyticsEventStore store(s);
    GameAnalyticsService game(store);
    AppAnalyticsService app(store);
    game.initialize();
    app.set_analytics_collection_enabled(true);
    for (const auto& name : app_events) app.log_event(name);
    // Adds one game event to each session beside the init event, so the first run holds 3 events
    // and the second 6.
    game.resource_event(ResourceFlowType::Sink, "_Coins_", 1500, "Paint", "");
    return store.session_id();
  }

  // Builds a new CLI::App per call, so no option value carries over from an earlier run. A usage
  // error leaves as a CLI11 exception and never becomes an exit code.
  int run(const std::vector<std::string>& arguments) {
    CLI::App cli{"offroad"};
    // Neither 0 nor 1, so a command that never ran cannot pass for a success or for an expected
    // error.
    int exit_code = -1;
    add_analytics_command(cli, exit_code, out, err);
    std::vector<std::string> argv = arguments;
    std::reverse(argv.begin(), argv.end());  // CLI11 takes them last-first
    cli.parse(argv);
    return exit_code;
  }

  TempDir dir;
  std::string last_session;
  std::ostringstream out, err;
};

TEST_F(AnalyticsCommandTest, ReportsTheLastSessionWithCountsByNameAndTheLastEvents) {
  ASSERT_EQ(run({"analytics", "--data-dir", dir.path().string()}), 0) << err.str();
  const std::string report = out.str();
  EXPECT_NE(report.find("session " + last_session), std::string::npos) << report;
  EXPECT_NE(report.find("6 events"), std::string::npos) << report;  // init + 4 app + 1 resource
  // The spaces are part of the match: the count 2 is right-aligned, with seven spaces before it.
  EXPECT_NE(report.find("       2  app     level_started_Level_No_1"), std::string::npos) << report;
  EXPECT_NE(report.find("Sink:_Coins_:Paint  {\"amount\":1500.0,\"currency\":\"_Coins_\""), std::string::npos) << report;
  EXPECT_EQ(report.find("old_event"), std::string::npos);
}

TEST_F(AnalyticsCommandTest, FiltersByNameServiceAndSession) {
  // The name filter leaves two starts and one completion, hence 3. --last 1 shortens the list of
  // events but not that count.
  ASSERT_EQ(run({"analytics", "--data-dir", dir.path().string(), "--name", "level_", "--last", "1"}), 0);
  EXPECT_NE(out.str().find("3 events named like \"*level_*\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Last 1 event:"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Open_"), std::string::npos);

  // Without this, the searches below would also find text from the previous report.
  out.str("");
  // One app event from the old session and four from the last make 5; the game events are filtered
  // out.
  ASSERT_EQ(run({"analytics", "--data-dir", dir.path().string(), "--session", "all", "--service", "app"}), 0);
  EXPECT_NE(out.str().find("5 events of the app service"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("old_event"), std::string::npos);

  out.str("");
  ASSERT_EQ(run({"analytics", "--data-dir", dir.path().string(), "--sessions"}), 0);
  EXPECT_NE(out.str().find("2 sessions"), std::string::npos) << out.str();
}

TEST_F(AnalyticsCommandTest, MissingDatabaseOrSessionIsAnErrorAndCreatesNothing) {
  TempDir empty;
  EXPECT_EQ(run({"analytics", "--data-dir", empty.path().string()}), 1);
  EXPECT_NE(err.str().find("no analytics recorded"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(empty / "analytics.db"));

  // Here the database exists but the session does not. The first error is still in err, so the
  // check looks for a different phrase.
  EXPECT_EQ(run({"analytics", "--data-dir", dir.path().string(), "--session", "nope"}), 1);
  EXPECT_NE(err.str().find("no session nope"), std::string::npos);
}

// The report is a reading command: it leaves every file as it was (no -wal, no -shm), and a
// negative --last is a usage error with a range a person can read.
TEST_F(AnalyticsCommandTest, ReadingChangesNoFileAndANegativeLastIsAUsageError) {
  std::map<std::string, std::uintmax_t> before;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) before[e.path().filename().string()] = e.file_size();
  EXPECT_EQ(run({"analytics", "--data-dir", dir.path().string()}), 0);
  std::map<std::string, std::uintmax_t> after;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) after[e.path().filename().string()] = e.file_size();
  EXPECT_EQ(after, before);
  try {
    run({"analytics", "--data-dir", dir.path().string(), "--last", "-1"});
    // Reached only when parsing did not throw.
    ADD_FAILURE() << "--last -1 was taken";
  } catch (const CLI::ValidationError& e) {
    EXPECT_NE(std::string(e.what()).find("not in range 0 to 1000000"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace offroad
