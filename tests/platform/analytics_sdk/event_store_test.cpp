/*
 * Exercises the event store against real SQLite files in a temporary folder, and checks the JSON
 * text that event fields are kept as. A typical test records through a store, ends or flushes it,
 * then opens the same file with a second, read-only connection, so that it checks what reached the
 * disk and not what the store still holds in memory. The inner blocks matter for that reason: the
 * store's destructor does the last write and must run before the file is read or measured. Tests
 * that provoke errors hold a LogCapture with forwarding off and check the logged wording.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <thread>

#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/analytics_sdk/analytics_temp_dir.h"
#include "platform/core/log.h"

namespace offroad {
namespace {

using test::analytics::TempDir;

// The folder makes the store persistent, and the version is read back from the session record by
// the normal-quit test. Other settings keep their defaults unless a test changes them.
EventStoreSettings settings_for(const TempDir& dir) {
  EventStoreSettings s;
  s.data_dir = dir.path();
  s.app_version = "1.2.3";
  return s;
}

// Opens a connection of its own, so its results come from the file. When the open fails, the
// reason becomes a test failure and the caller gets null.
std::unique_ptr<EventDatabase> reader(const TempDir& dir) {
  std::string error;
  auto db = EventDatabase::open_read_only(dir / "analytics.db", &error);
  EXPECT_TRUE(db) << error;
  return db;
}

// A field that is absent fails the test and gives -1, which cannot pass for one of the counters,
// as they start at 0. A field holding another type makes std::get throw.
std::int64_t field_int(const RecordedEvent& e, std::string_view key) {
  for (const EventField& f : e.fields)
    if (f.key == key) return std::get<std::int64_t>(f.value);
  ADD_FAILURE() << "no field " << key << " in " << e.name;
  return -1;
}

// Every event of `events` named `name` carries i = 0, 1, 2... with rising sequence numbers.
void expect_complete_and_in_order(const std::vector<RecordedEvent>& events, std::string_view name, int expected) {
  // Takes the events of one name out of the interleaved list and checks them alone. With main 0
  // (sequence 2), other 0 (sequence 3) and main 1 (sequence 4), a check of "main" sees 0 and 1
  // with sequences 2 and 4, which passes. A lost or swapped event breaks the match with next at
  // once.
  std::int64_t next = 0;
  std::uint64_t last_sequence = 0;
  for (const RecordedEvent& e : events) {
    if (e.name != name) continue;
    ASSERT_EQ(field_int(e, "i"), next) << name;
    ASSERT_GT(e.sequence, last_sequence) << name;
    last_sequence = e.sequence;
    ++next;
  }
  // The loop cannot notice events lost from the end, since the remaining ones still count up
  // without a gap. The total does.
  EXPECT_EQ(next, expected) << name;
}

TEST(EventStore, BurstFromTwoThreadsIsRecordedCompleteAndInOrderPerThread) {
  TempDir dir;
  constexpr int per_thread = 100'000;
  {
    AnalyticsEventStore store(settings_for(dir));
    GameAnalyticsService game(store);
    // Records the one init event before the threads start, so it takes sequence 1 and the bursts
    // share the numbers from 2 on.
    game.initialize();
    auto burst = [&](const char* name) {
      for (int i = 0; i < per_thread; ++i) store.record(kGameService, kDesignKind, name, {{"i", std::int64_t{i}}});
    };
    std::thread other([&] { burst("other"); });
    burst("main");
    other.join();

    const auto in_memory = store.events();
    ASSERT_EQ(in_memory.size(), 2u * per_thread + 1);  // + the init event
    // Numbers run from 1 to 200001 without a gap or a repeat, so the two threads drew from one
    // counter and the list is kept in that order.
    for (std::size_t i = 0; i < in_memory.size(); ++i) ASSERT_EQ(in_memory[i].sequence, i + 1);
    expect_complete_and_in_order(in_memory, "main", per_thread);
    expect_complete_and_in_order(in_memory, "other", per_thread);
  }  // a normal quit: the store's end writes everything

  auto db = reader(dir);
  const auto stored = db->events({});
  ASSERT_EQ(stored.size(), 2u * per_thread + 1);
  expect_complete_and_in_order(stored, "main", per_thread);
  expect_complete_and_in_order(stored, "other", per_thread);
}

TEST(EventStore, ANormalQuitWritesEveryAcceptedEventWithoutAnExplicitFlush) {
  TempDir dir;
  std::string session;
  {
    EventStoreSettings s = settings_for(dir);
    s.write_interval_seconds = 60;  // the writer would not wake on its own
    AnalyticsEventStore store(s);
    // Copied out of the block because the store is gone by the time the stored events are compared
    // with it.
    session = store.session_id();
    for (int i = 0; i < 10; ++i) store.record(kAppService, kNamedKind, "tap", {{"i", std::int64_t{i}}});
  }
  auto db = reader(dir);
  const auto events = db->events({});
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(events.front().session, session);
  EXPECT_EQ(events.front().service, "app");
  EXPECT_EQ(events.front().kind, "event");
  EXPECT_EQ(field_int(events.back(), "i"), 9);
  ASSERT_TRUE(db->last_session());
  EXPECT_EQ(db->last_session()->app_version, "1.2.3");
}

TEST(EventStore, FlushMakesEventsVisibleToAnotherReaderAtOnce) {
  TempDir dir;
  EventStoreSettings s = settings_for(dir);
  // With the timed write a minute away, the event can be in the file this soon only because
  // flush() put it there. The store stays open while the reader looks.
  s.write_interval_seconds = 60;
  AnalyticsEventStore store(s);
  store.record(kGameService, kDesignKind, "GA_Pause_Btn", {{"where", std::string("pause")}, {"x", 0.5}});
  ASSERT_TRUE(store.flush());
  auto db = reader(dir);
  // The query's members are session, service, name pattern and last. An empty text does not
  // filter, and a last of 0 sets no limit.
  const auto events = db->events({store.session_id(), "game", "GA_*", 0});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "GA_Pause_Btn");
  ASSERT_EQ(events[0].fields.size(), 2u);
  EXPECT_EQ(std::get<std::string>(events[0].fields[0].value), "pause");
  EXPECT_DOUBLE_EQ(std::get<double>(events[0].fields[1].value), 0.5);
  // 1.6e9 seconds after the Unix epoch falls in September 2020, so a clock that counts from
  // program start would fail here.
  EXPECT_GT(events[0].time, 1.6e9);  // wall-clock seconds
}

TEST(EventStore, QueriesFilterByServiceNameAndKeepTheLastN) {
  AnalyticsEventStore store(EventStoreSettings{});  // memory only
  EXPECT_FALSE(store.is_persistent());
  for (const char* name : {"level_started_A_1", "Open_x", "level_started_B_2", "level[3]"})
    store.record(kAppService, kNamedKind, name);
  // Shares the prefix of the two app events and is the newest record, so the queries below go
  // wrong if the service filter is skipped or applied after the limit.
  store.record(kGameService, kDesignKind, "level_started_C_3");
  EXPECT_TRUE(store.has_event("app", "Open_x"));
  EXPECT_FALSE(store.has_event("game", "Open_x"));
  EXPECT_TRUE(store.has_event("", "Open_x"));

  EventQuery q;
  q.service = "app";
  q.name_pattern = "level_started_*";
  EXPECT_EQ(store.events(q).size(), 2u);
  // The limit counts from the newest match: of level_started_A_1 and level_started_B_2 the second
  // one stays.
  q.last = 1;
  ASSERT_EQ(store.events(q).size(), 1u);
  EXPECT_EQ(store.events(q)[0].name, "level_started_B_2");
  EXPECT_EQ(store.events({"", "", "level[3]", 0}).size(), 1u);  // '[' is literal
  // A question mark stands for exactly one character, here the P. The pattern must cover the whole
  // name, so without the final star the rest, "_Btn", makes the next match fail.
  EXPECT_TRUE(glob_match("GA_?ause*", "GA_Pause_Btn"));
  EXPECT_FALSE(glob_match("GA_?ause", "GA_Pause_Btn"));
}

TEST(EventStore, GlobsMatchTheSameInMemoryAndInTheDatabase) {
  TempDir dir;
  AnalyticsEventStore store(settings_for(dir));
  // The names differ in just the places where two matchers could disagree: brackets, a star inside
  // the name, and letter case. SQLite's own GLOB, for one, reads [1] as a character class and
  // would match "a1" with "a[1]".
  for (const char* name : {"a[1]", "a1", "ab", "a*b", "A1"}) store.record(kAppService, kNamedKind, name);
  store.flush();
  auto db = reader(dir);
  for (const char* pattern : {"a[1]", "a?", "a*", "*1*", "a*b", "A*"}) {
    // Compares the two sides with each other and not with fixed numbers. For "a?" both should find
    // a1 and ab, for "a*b" both ab and a*b.
    EventQuery q{store.session_id(), "", pattern, 0};
    EXPECT_EQ(db->count(q), static_cast<std::int64_t>(store.events(q).size())) << pattern;
  }
}

TEST(EventStore, RecordsAfterShutdownAreRefused) {
  AnalyticsEventStore store(EventStoreSettings{});
  // Sequence numbers begin at 1, which leaves 0 free to mean that the event was refused.
  EXPECT_EQ(store.record(kAppService, kNamedKind, "a"), 1u);
  store.shutdown();
  EXPECT_EQ(store.record(kAppService, kNamedKind, "b"), 0u);
  EXPECT_FALSE(store.is_open());
  EXPECT_TRUE(store.flush());
}

TEST(EventStore, ADamagedDatabaseIsMovedAsideAndAFreshOneUsed) {
  TempDir dir;
  {
    // The block closes the stream, so the junk is on disk before the store opens the file. 4096
    // bytes of x do not begin with SQLite's header text.
    std::ofstream junk(dir / "analytics.db", std::ios::binary);
    junk << std::string(4096, 'x');
  }
  LogCapture capture;
  capture.set_forward(false);
  {
    AnalyticsEventStore store(settings_for(dir));
    EXPECT_TRUE(store.is_persistent());
    store.record(kAppService, kNamedKind, "after_repair");
  }
  EXPECT_TRUE(capture.contains("is damaged"));
  bool kept_aside = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().starts_with("analytics.db.damaged-")) kept_aside = true;
  EXPECT_TRUE(kept_aside);
  EXPECT_EQ(reader(dir)->events({}).size(), 1u);
}

// Damage inside the file (not in its header) is found when the store opens, so the file is
// moved aside once instead of failing every query of every later run.
TEST(EventStore, DamageInsideTheFileIsFoundOnOpenAndMovedAside) {
  TempDir dir;
  {
    AnalyticsEventStore store(settings_for(dir));
    // 3000 events make the file large enough to have pages well away from the header, which the
    // size check below confirms.
    for (int i = 0; i < 3000; ++i) store.record(kGameService, kDesignKind, fmt::format("event_{:04}", i));
  }
  // A write-ahead log left beside the file could supply intact copies of the page overwritten
  // below and hide the damage. SQLite removes it when the last connection closes normally.
  ASSERT_FALSE(std::filesystem::exists(dir / "analytics.db-wal"));
  const auto size = std::filesystem::file_size(dir / "analytics.db");
  ASSERT_GT(size, 16 * 4096u);
  {
    // Opening for both reading and writing keeps the contents. Opening for output alone would
    // empty the file.
    std::fstream file(dir / "analytics.db", std::ios::binary | std::ios::in | std::ios::out);
    // The integer divisions round down to the start of a page. For a file of 101 pages this gives
    // 101 / 2 = 50, so offset 50 * 4096 + 8 = 204808. The 4000 bytes end at 208808, before the
    // next page at 208896, so one page is hit and its first 8 bytes stay as they were.
    file.seekp(static_cast<std::streamoff>(size / 4096 / 2 * 4096 + 8));  // a page in the middle
    file << std::string(4000, '\x5a');
  }
  LogCapture capture;
  capture.set_forward(false);
  {
    AnalyticsEventStore store(settings_for(dir));
    EXPECT_TRUE(store.is_persistent());
    store.record(kAppService, kNamedKind, "after_repair");
  }
  EXPECT_TRUE(capture.contains("is damaged (integrity check"));
  EXPECT_FALSE(capture.contains("malformed"));  // no later query met the damage
  int kept_aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    kept_aside += entry.path().filename().string().starts_with("analytics.db.damaged-");
  EXPECT_EQ(kept_aside, 1);
  auto db = reader(dir);
  ASSERT_TRUE(db->last_session());
  EXPECT_EQ(db->events({}).size(), 1u);
}

// The events can never take all of the disk: past its cap the store drops its oldest
// events to make room, says so once, and keeps recording.
TEST(EventStore, TheFileStaysWithinItsCap) {
  TempDir dir;
  LogCapture capture;
  capture.set_forward(false);
  EventStoreSettings s = settings_for(dir);
  // 256 KiB is 262144 bytes, while the detail texts alone come to 6000 * 120 = 720000, so the cap
  // is certain to be reached.
  s.max_bytes = 256 * 1024;
  {
    AnalyticsEventStore store(s);
    for (int i = 0; i < 6000; ++i) {
      store.record(kGameService, kDesignKind, fmt::format("event_{:05}", i), {{"detail", std::string(120, 'd')}});
      // Flushing after each 500 events spreads the load over twelve writes, so the store meets its
      // cap repeatedly and must still report success, yet log the note a single time.
      if (i % 500 == 499) {
        EXPECT_TRUE(store.flush()) << i;
      }
    }
  }
  EXPECT_LE(std::filesystem::file_size(dir / "analytics.db"), s.max_bytes);
  int notes = 0;
  for (const auto& line : capture.lines()) notes += line.find("reached its size cap") != std::string::npos;
  EXPECT_EQ(notes, 1);
  auto db = reader(dir);
  // The newest event must have survived, which shows that room was made at the old end. The lower
  // count further down shows that events were really dropped.
  const auto last = db->events({"", "", "", 1});
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].name, "event_05999");
  EXPECT_LT(db->count({}), 6000);
}

// On a full disk (a file-size limit in a child process) the log names the real cause, not
// the message of the rollback that followed it.
TEST(EventStore, AFullDiskIsReportedWithItsCause) {
  TempDir dir;
  // The size limit applies to a whole process, so it is set in a child to spare the other tests.
  // The child leaves through _exit, which skips destructors and so leaves the folder to the
  // parent. Its exit codes 2 to 6 tell which step went wrong.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    LogCapture capture;
    capture.set_forward(false);
    AnalyticsEventStore store(settings_for(dir));
    store.record(kAppService, kNamedKind, "first");
    // Creates the database and its write-ahead log with some content, so that their present sizes
    // can serve as the limit.
    store.flush();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // With the limit at the larger of the two sizes, neither file can grow past that point.
    // SIGXFSZ is ignored above because its default action would kill the child, whereas now the
    // write returns an error to SQLite.
    limit.rlim_cur = std::max(std::filesystem::file_size(dir / "analytics.db-wal"),
                              std::filesystem::file_size(dir / "analytics.db"));
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    // 400000 bytes of names, which have to go into files that may hardly grow.
    for (int i = 0; i < 200; ++i) store.record(kAppService, kNamedKind, std::string(2000, 'x'));
    if (store.flush()) ::_exit(3);
    std::string line;
    for (const auto& l : capture.lines())
      if (l.find("writing") != std::string::npos && l.find("failed in") != std::string::npos) line = l;
    if (line.empty()) ::_exit(4);
    if (line.find("rollback") != std::string::npos || line.find("no transaction") != std::string::npos) ::_exit(5);
    if (line.find("disk") == std::string::npos) ::_exit(6);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so this comes before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(EventStore, AFolderThatCannotHoldADatabaseKeepsEventsInMemory) {
  TempDir dir;
  std::ofstream(dir / "file") << "not a folder";
  LogCapture capture;
  capture.set_forward(false);
  EventStoreSettings s;
  s.data_dir = dir / "file";  // a file where the folder should be
  AnalyticsEventStore store(s);
  EXPECT_FALSE(store.is_persistent());
  store.record(kAppService, kNamedKind, "kept");
  EXPECT_TRUE(store.has_event("app", "kept"));
  EXPECT_TRUE(capture.contains("kept in memory"));
}

TEST(EventStore, EachRunIsASessionAndOldSessionsArePruned) {
  TempDir dir;
  std::vector<std::string> ids;
  for (int run = 0; run < 4; ++run) {
    EventStoreSettings s = settings_for(dir);
    // Four runs with room for three: when run3 starts, run0 is the one too many. Each store ends
    // with its loop pass, so the sessions follow one another.
    s.keep_sessions = 3;
    AnalyticsEventStore store(s);
    ids.push_back(store.session_id());
    store.record(kAppService, kNamedKind, fmt::format("run{}", run));
  }
  auto db = reader(dir);
  const auto sessions = db->sessions();
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_EQ(db->last_session()->id, ids.back());
  EXPECT_EQ(db->count({}), 3);
  EXPECT_EQ(db->count({ids.front(), "", "", 0}), 0);  // the oldest run went with its session
}

TEST(EventDatabase, ReadOnlyOpenNeverCreatesAFile) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(EventDatabase::open_read_only(dir / "analytics.db", &error));
  EXPECT_NE(error.find("does not exist"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.db"));
}

}  // namespace
}  // namespace offroad

namespace offroad {
namespace {

TEST(EventFields, RoundTripThroughTheirJsonText) {
  // One field for each case of the writer: text that needs escapes in key and value, a whole
  // number held as a double, a fraction, an integer, and a value JSON cannot express.
  const EventFields fields{{"quote\"and\\slash", std::string("line\nbreak\x01")},
                           {"amount", 1500.0},
                           {"ratio", 0.25},
                           {"count", std::int64_t{-3}},
                           {"nan", std::nan("")}};
  const std::string text = fields_to_json_text(fields);
  // The double keeps its ".0" so that reading it back gives a double and not an integer. NaN has
  // no JSON form and becomes null, and the field still comes back as one of the five.
  EXPECT_EQ(text, R"({"quote\"and\\slash":"line\u000abreak\u0001","amount":1500.0,"ratio":0.25,"count":-3,"nan":null})");
  const EventFields back = fields_from_json_text(text);
  ASSERT_EQ(back.size(), 5u);
  std::map<std::string, EventValue> by_key;
  for (const auto& f : back) by_key[f.key] = f.value;
  EXPECT_EQ(std::get<std::string>(by_key["quote\"and\\slash"]), "line\nbreak\x01");
  EXPECT_DOUBLE_EQ(std::get<double>(by_key["amount"]), 1500.0);  // stays a real number
  EXPECT_EQ(std::get<std::int64_t>(by_key["count"]), -3);

  // Text that is not ASCII takes the checked path: valid UTF-8 is kept, broken bytes replaced.
  EXPECT_EQ(nlohmann::json::parse(fields_to_json_text({{"name", std::string("Škoda")}}))["name"], "Škoda");
  // The byte 0xff cannot occur in UTF-8. The result must still parse and hold a string.
  EXPECT_TRUE(nlohmann::json::parse(fields_to_json_text({{"name", std::string("\xff")}}))["name"].is_string());
  EXPECT_TRUE(fields_from_json_text("not json").empty());
}

}  // namespace
}  // namespace offroad
