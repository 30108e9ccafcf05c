/*
 * Keeps analytics events and sessions in an SQLite file and reads them back for upload and
 * queries. connect() opens the file, creates the tables and prepares the insert;
 * EventDatabase::open adds one recovery attempt for a damaged file. Batches are written in a
 * transaction, and a write that hits the size cap drops old events and is tried once more.
 * report() turns SQLite results into success or failure and logs only the first of a run of
 * failures. The uploader reads rows with waiting_for_upload() and records their outcome with
 * mark().
 */
#include "platform/analytics_sdk/event_database.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/sqlite/sqlite_support.h"

namespace offroad {
namespace fs = std::filesystem;

namespace {

// How long a statement keeps retrying when another connection holds the lock, before it fails as
// busy.
constexpr int busy_timeout_ms = 5000;

// IF NOT EXISTS lets this run at each opening for writing. The events id is SQLite's row id: a new
// row gets one more than the largest present, so ordering by id gives recording order, which the
// upload, make_room() and events() rely on.
constexpr const char* schema_sql =
    "CREATE TABLE IF NOT EXISTS sessions("
    " id TEXT PRIMARY KEY NOT NULL, started REAL NOT NULL, app_version TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY, session TEXT NOT NULL, seq INTEGER NOT NULL, time REAL NOT NULL,"
    " service TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, fields TEXT NOT NULL,"
    " uploaded INTEGER NOT NULL DEFAULT 0);";

// The parameter numbers must match the binds in try_insert(). The uploaded column is left out and
// takes its default 0, waiting.
constexpr const char* insert_sql =
    "INSERT INTO events(session, seq, time, service, kind, name, fields) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// Every reading query takes the same four filters; an empty filter matches everything.
constexpr const char* filter_sql =
    " WHERE (?1 = '' OR session = ?1) AND (?2 = '' OR service = ?2) AND (?3 = '' OR name GLOB ?3)";

using sqlite::error_text;
using sqlite::is_corruption;
using sqlite::prepare;
using sqlite::Statement;

void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may bind temporaries such as
  // the JSON of an event's fields.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column_text(sqlite3_stmt* statement, int column) {
  // The text is fetched before its size, so the byte count is that of the UTF-8 form. A NULL
  // column becomes an empty string.
  const unsigned char* text = sqlite3_column_text(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

// SQLite's GLOB also knows [..] classes; the queries offer only * and ?, so a '[' is taken
// literally ("[[]" is a class holding just '[').
std::string sqlite_glob(std::string_view pattern) {
  // For example "a[b*" becomes "a[[]b*", which matches names that start with "a[b".
  std::string out;
  for (char c : pattern) {
    if (c == '[')
      out += "[[]";
    else
      out += c;
  }
  return out;
}

// Fills ?1 to ?3 of filter_sql; ?4 stays free for the limit in events(). An empty pattern stays
// empty through sqlite_glob(), which switches the name filter off.
void bind_filters(sqlite3_stmt* statement, const EventQuery& query) {
  bind_text(statement, 1, query.session);
  bind_text(statement, 2, query.service);
  bind_text(statement, 3, sqlite_glob(query.name_pattern));
}

// Expects seven columns in the order session, seq, time, service, kind, name, fields, starting at
// `first`: 0 in events(), 1 in waiting_for_upload(), where the row id comes before them.
RecordedEvent read_event(sqlite3_stmt* s, int first) {
  RecordedEvent event;
  event.session = column_text(s, first);
  event.sequence = static_cast<std::uint64_t>(sqlite3_column_int64(s, first + 1));
  event.time = sqlite3_column_double(s, first + 2);
  event.service = column_text(s, first + 3);
  event.kind = column_text(s, first + 4);
  event.name = column_text(s, first + 5);
  event.fields = fields_from_json_text(column_text(s, first + 6));
  return event;
}

}  // namespace

struct EventDatabase::Connection {
  sqlite::Connection db;  // declared first: the statements are finalized before the close
  // Prepared once in connect() and reused for each event; it stays empty on a read-only
  // connection, which therefore must not insert.
  Statement insert;
  sqlite3* get() const { return db.get(); }
};

EventDatabase::EventDatabase(std::unique_ptr<Connection> connection, fs::path path)
    : connection_(std::move(connection)), path_(std::move(path)) {}

// Defined here because destroying connection_ needs the full Connection type, which the header
// only declares.
EventDatabase::~EventDatabase() = default;

namespace {

// Opens the file for writing and prepares it; `result` tells why when it returns null. With
// `check`, a file whose pages are damaged inside (which opening alone does not notice) counts
// as corrupt too. `max_bytes` caps the file (0: no cap).
std::unique_ptr<EventDatabase::Connection> connect(const fs::path& file, bool check, std::size_t max_bytes, int& result,
                                                   std::string& why) {
  auto connection = std::make_unique<EventDatabase::Connection>();
  sqlite3* raw = nullptr;
  result = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually hands back a handle even when opening fails, so it is owned before the result
  // is looked at; it is then closed on return and can still supply the error text.
  connection->db.reset(raw);
  if (result != SQLITE_OK) {
    why = error_text(raw, result);
    return nullptr;
  }
  // From here on results may carry extra detail in their upper bits, so a comparison with a basic
  // code needs the low byte, as in insert().
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busy_timeout_ms);
  // With WAL and NORMAL a commit does not wait for a disk sync: a power cut may lose the latest
  // commits but leaves the database consistent.
  const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
  result = sqlite3_exec(raw, setup, nullptr, nullptr, nullptr);
  if (result == SQLITE_OK) result = sqlite3_exec(raw, schema_sql, nullptr, nullptr, nullptr);
  if (result == SQLITE_OK && check) {
    // `result` tells whether the check could run, `problems` what it found. Findings are turned
    // into SQLITE_CORRUPT so that open() treats them like damage SQLite reported itself, and
    // returning here keeps the text from being replaced below.
    const std::string problems = sqlite::quick_check(raw, result);
    if (result == SQLITE_OK && !problems.empty()) {
      result = SQLITE_CORRUPT;
      why = fmt::format("integrity check: {}", problems);
      return nullptr;
    }
  }
  if (result == SQLITE_OK && max_bytes > 0) {
    // SQLite refuses to grow the file past this many pages (a write then fails with "full",
    // and the store makes room by dropping its oldest events).
    const std::string cap = fmt::format("PRAGMA max_page_count = {}", std::max<std::size_t>(max_bytes / 4096, 16));
    // A cap of 33554432 bytes gives 8192 pages of 4096 bytes; the minimum is 16 pages. The limit
    // belongs to the connection and is not stored in the file, so it is set at each opening.
    result = sqlite3_exec(raw, cap.c_str(), nullptr, nullptr, nullptr);
  }
  // This must follow the schema step, since SQLite looks up the table when it compiles the
  // statement.
  if (result == SQLITE_OK) connection->insert = prepare(raw, insert_sql, result, true);
  if (result != SQLITE_OK) {
    why = error_text(raw, result);
    return nullptr;
  }
  return connection;
}

}  // namespace

std::unique_ptr<EventDatabase> EventDatabase::open(const fs::path& data_dir, bool repair, std::size_t max_bytes) {
  std::error_code ec;
  // An error here is not examined, because a folder that cannot be used makes connect() fail with
  // a reason to log.
  fs::create_directories(data_dir, ec);
  const fs::path file = data_dir / file_name;
  int result = SQLITE_OK;
  std::string why;
  auto connection = connect(file, repair, max_bytes, result, why);
  // Only corruption leads to a fresh file; a locked or unwritable one is left where it is and ends
  // in the null return below.
  if (!connection && repair && is_corruption(result)) {
    // Keep the damaged file for whoever wants to look at it; start a fresh one.
    connection.reset();  // closed before it is renamed
    const fs::path aside = data_dir / fmt::format("{}.damaged-{}", file_name, sqlite::timestamp_now());
    log_error(fmt::format("Analytics: {} is damaged ({}); moved aside to {} and started afresh", file.string(), why,
                          aside.filename().string()));
    fs::rename(file, aside, ec);
    // The journal files go along with the database they belong to, so that the fresh file does not
    // meet an old write-ahead log. They may not exist, so rename errors are ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path extra = file;
      extra += suffix;
      fs::path extra_aside = aside;
      extra_aside += suffix;
      fs::rename(extra, extra_aside, ec);
    }
    // `result` and `why` are reused, so if this attempt fails too, the message below gives its
    // reason and not the first one.
    connection = connect(file, false, max_bytes, result, why);
  }
  if (!connection) {
    log_error(fmt::format("Analytics: cannot open {} ({}); events are kept in memory for this run", file.string(), why));
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique.
  auto database = std::unique_ptr<EventDatabase>(new EventDatabase(std::move(connection), file));
  // On a read-only database this stays 0, which at_size_cap() takes as no cap.
  database->max_bytes_ = max_bytes;
  return database;
}

std::unique_ptr<EventDatabase> EventDatabase::open_read_only(const fs::path& file, std::string* error) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    if (error) *error = fmt::format("{} does not exist", file.string());
    return nullptr;
  }
  std::string why;
  auto connection = std::make_unique<Connection>();
  connection->db = sqlite::open_for_reading(file, why);
  int result = SQLITE_OK;
  // A read that finds no events table is a file of something else.
  if (connection->db) {
    // Preparing is enough, because an absent table already fails at compile time. No row is
    // fetched, so an empty events table passes.
    Statement probe = prepare(connection->get(), "SELECT 1 FROM events LIMIT 1", result);
    if (result != SQLITE_OK) why = error_text(connection->get(), result);
  }
  if (!connection->db || result != SQLITE_OK) {
    if (error) *error = fmt::format("{} cannot be read: {}", file.string(), why);
    return nullptr;
  }
  return std::unique_ptr<EventDatabase>(new EventDatabase(std::move(connection), file));
}

// Takes SQLITE_OK and SQLITE_DONE as success, which ends a run of failures and clears damaged_.
// Reads report here as well as writes, so damaged() reflects the latest reported result of either
// kind.
bool EventDatabase::report(int result, std::string_view what, std::string cause) {
  if (result == SQLITE_OK || result == SQLITE_DONE) {
    failing_ = false;
    damaged_ = false;
    return true;
  }
  damaged_ = is_corruption(result);
  if (!failing_)
    log_error(fmt::format("Analytics: {} failed in {}: {}", what, path_.string(),
                          cause.empty() ? error_text(connection_->get(), result) : cause));
  failing_ = true;
  return false;
}

// A session id that is already present has its row replaced instead of causing a failure.
// event_count is not stored; sessions() works it out when reading.
bool EventDatabase::add_session(const SessionInfo& session) {
  int result = SQLITE_OK;
  Statement s = prepare(connection_->get(), "INSERT OR REPLACE INTO sessions(id, started, app_version) VALUES(?1, ?2, ?3)", result);
  if (result == SQLITE_OK) {
    bind_text(s.get(), 1, session.id);
    sqlite3_bind_double(s.get(), 2, session.started);
    bind_text(s.get(), 3, session.app_version);
    result = sqlite3_step(s.get());
  }
  return report(result, "recording the session");
}

int EventDatabase::try_insert(const RecordedEvent* events, std::size_t count, std::string_view session,
                              std::string& cause) {
  sqlite3* db = connection_->get();
  sqlite3_stmt* s = connection_->insert.get();
  // IMMEDIATE takes the write lock up front, so waiting for another writer happens here and not
  // halfway through the batch.
  int result = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; result == SQLITE_OK && i < count; ++i) {
    const RecordedEvent& e = events[i];
    // A statement that has been stepped must be reset before it accepts new values.
    sqlite3_reset(s);
    bind_text(s, 1, session);
    sqlite3_bind_int64(s, 2, static_cast<sqlite3_int64>(e.sequence));
    sqlite3_bind_double(s, 3, e.time);
    bind_text(s, 4, e.service);
    bind_text(s, 5, e.kind);
    bind_text(s, 6, e.name);
    bind_text(s, 7, fields_to_json_text(e.fields));
    result = sqlite3_step(s);
    // A finished insert answers DONE; mapping it to OK lets the loop condition and the commit test
    // use one success value.
    if (result == SQLITE_DONE) result = SQLITE_OK;
  }
  // Ends the last insert before the transaction closes, also when the loop stopped on an error.
  sqlite3_reset(s);
  if (result == SQLITE_OK) result = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) {
    // The rollback has a message of its own; the cause is the failure before it.
    cause = error_text(db, result);
    // If BEGIN itself failed there is nothing to roll back; the error that gives is ignored and
    // `result` keeps the first failure.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return result;
}

bool EventDatabase::insert(const RecordedEvent* events, std::size_t count, std::string_view session) {
  std::string cause;
  int result = try_insert(events, count, session, cause);
  // SQLITE_FULL also comes from a full disk, so at_size_cap() must confirm that the cap is the
  // reason before events are dropped. The failed attempt was rolled back whole, so the retry
  // cannot store an event twice. There is only one retry.
  if ((result & 0xff) == SQLITE_FULL && at_size_cap() && make_room()) result = try_insert(events, count, session, cause);
  return report(result, fmt::format("writing {} events", count), cause);
}

// Compares the database size with the cap, less a margin of 65536 bytes: with a cap of 33554432 it
// is true from 33488896 bytes on.
bool EventDatabase::at_size_cap() {
  if (max_bytes_ == 0) return false;
  int result = SQLITE_OK;
  Statement pages = prepare(connection_->get(), "SELECT page_count * page_size FROM pragma_page_count, pragma_page_size", result);
  if (result != SQLITE_OK || sqlite3_step(pages.get()) != SQLITE_ROW) return false;
  // Within a few pages of the cap: the write that failed needed more.
  return static_cast<std::size_t>(sqlite3_column_int64(pages.get(), 0)) + 64 * 1024 >= max_bytes_;
}

bool EventDatabase::make_room() {
  // The oldest quarter of the events goes (at least a thousand), and the sessions left with
  // none; the pages they held are used again, so the file stops growing at its cap.
  sqlite3* db = connection_->get();
  int result = SQLITE_OK;
  // Of 8000 events 2000 go; of 2400 a quarter would be 600, so the minimum of 1000 applies; with
  // fewer than 1000 all of them go. The uploaded state plays no part, so waiting events are
  // dropped too.
  Statement s = prepare(db,
                        "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id "
                        "LIMIT max(1000, (SELECT COUNT(*) FROM events) / 4))",
                        result);
  if (result == SQLITE_OK) result = sqlite3_step(s.get());
  // Read at once, because the next DELETE replaces this count.
  const int dropped = sqlite3_changes(db);
  if (result != SQLITE_DONE) return false;
  sqlite3_exec(db, "DELETE FROM sessions WHERE id NOT IN (SELECT DISTINCT session FROM events)", nullptr, nullptr,
               nullptr);
  if (!cap_logged_)
    log_warning(fmt::format("Analytics: {} reached its size cap of {} MB; dropped the {} oldest events to make room",
                            path_.string(), max_bytes_ / (1024 * 1024), dropped));
  cap_logged_ = true;
  // With nothing deleted the answer is false, and insert() reports the original failure without a
  // retry.
  return dropped > 0;
}

int EventDatabase::prune_sessions(int keep) {
  // Zero or less means no pruning, not the removal of all sessions.
  if (keep <= 0) return 0;
  int result = SQLITE_OK;
  // The id breaks ties between equal start times, so the choice of sessions to keep is definite.
  const char* sql =
      "DELETE FROM sessions WHERE id NOT IN (SELECT id FROM sessions ORDER BY started DESC, id DESC LIMIT ?1)";
  Statement s = prepare(connection_->get(), sql, result);
  if (result != SQLITE_OK) return report(result, "pruning old sessions"), 0;
  sqlite3_bind_int(s.get(), 1, keep);
  result = sqlite3_step(s.get());
  const int removed = sqlite3_changes(connection_->get());
  if (!report(result, "pruning old sessions")) return 0;
  // Events are matched by the absence of their session's row. This is a statement of its own: if
  // it fails, the sessions are already gone and their number is still returned.
  if (removed > 0) {
    result = sqlite3_exec(connection_->get(), "DELETE FROM events WHERE session NOT IN (SELECT id FROM sessions)",
                          nullptr, nullptr, nullptr);
    report(result, "pruning old events");
  }
  return removed;
}

// Rows at or below `after_row` are passed over even if still waiting, until a caller starts again
// from a lower row.
std::vector<StoredEvent> EventDatabase::waiting_for_upload(std::int64_t after_row, std::size_t limit) {
  std::vector<StoredEvent> out;
  int result = SQLITE_OK;
  Statement s = prepare(connection_->get(),
                        "SELECT id, session, seq, time, service, kind, name, fields FROM events "
                        "WHERE id > ?2 AND uploaded = 0 ORDER BY id LIMIT ?1",
                        result);
  if (result != SQLITE_OK) return report(result, "reading events to upload"), out;
  sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(limit));
  sqlite3_bind_int64(s.get(), 2, after_row);
  // The loop ends on DONE or on an error; after an error the rows read so far are still returned.
  while ((result = sqlite3_step(s.get())) == SQLITE_ROW)
    out.push_back({sqlite3_column_int64(s.get(), 0), read_event(s.get(), 1)});
  report(result, "reading events to upload");
  return out;
}

bool EventDatabase::mark(const std::vector<StoredEvent>& events, UploadState state) {
  sqlite3* db = connection_->get();
  int result = SQLITE_OK;
  Statement s = prepare(db, "UPDATE events SET uploaded = ?1 WHERE id = ?2", result);
  if (result == SQLITE_OK) result = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // All rows change state together or not at all. An event that make_room() has deleted meanwhile
  // matches no row, which is not an error.
  for (std::size_t i = 0; result == SQLITE_OK && i < events.size(); ++i) {
    sqlite3_reset(s.get());
    sqlite3_bind_int(s.get(), 1, static_cast<int>(state));
    sqlite3_bind_int64(s.get(), 2, events[i].row);
    result = sqlite3_step(s.get());
    if (result == SQLITE_DONE) result = SQLITE_OK;
  }
  // The statement is finalized before the commit so that it is no longer in use when the
  // transaction ends.
  s.reset();
  if (result == SQLITE_OK) result = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  std::string cause;
  if (result != SQLITE_OK) {
    // Copied before the rollback, which would replace the connection's last message.
    cause = error_text(db, result);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return report(result, "marking uploaded events", cause);
}

std::int64_t EventDatabase::waiting_count() {
  int result = SQLITE_OK;
  Statement s = prepare(connection_->get(), "SELECT COUNT(*) FROM events WHERE uploaded = 0", result);
  // A failure counts as 0 here and bypasses report(), so failing_ and damaged_ stay as they were.
  if (result != SQLITE_OK) return 0;
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

std::vector<SessionInfo> EventDatabase::sessions() {
  std::vector<SessionInfo> out;
  int result = SQLITE_OK;
  // The event count comes from a subquery for each session, so a session without events is listed
  // with 0. last_session() depends on this order, oldest first.
  Statement s = prepare(connection_->get(),
                        "SELECT s.id, s.started, s.app_version, (SELECT COUNT(*) FROM events e WHERE e.session = s.id) "
                        "FROM sessions s ORDER BY s.started, s.id",
                        result);
  if (result != SQLITE_OK) return report(result, "reading sessions"), out;
  while ((result = sqlite3_step(s.get())) == SQLITE_ROW)
    out.push_back({column_text(s.get(), 0), sqlite3_column_double(s.get(), 1), column_text(s.get(), 2),
                   sqlite3_column_int64(s.get(), 3)});
  report(result, "reading sessions");
  return out;
}

std::optional<SessionInfo> EventDatabase::last_session() {
  std::vector<SessionInfo> all = sessions();
  if (all.empty()) return std::nullopt;
  // The list is sorted by start time and then id, so the last entry is the newest.
  return all.back();
}

std::vector<RecordedEvent> EventDatabase::events(const EventQuery& query) {
  std::vector<RecordedEvent> out;
  int result = SQLITE_OK;
  // The last N in recording order: newest first with a limit, then turned around.
  const std::string sql = fmt::format(
      "SELECT session, seq, time, service, kind, name, fields FROM events{} ORDER BY id {} LIMIT ?4", filter_sql,
      query.last ? "DESC" : "ASC");
  Statement s = prepare(connection_->get(), sql, result);
  if (result != SQLITE_OK) return report(result, "reading events"), out;
  bind_filters(s.get(), query);
  // A negative LIMIT means no limit in SQLite, so `last` = 0 returns all matches.
  sqlite3_bind_int64(s.get(), 4, query.last ? static_cast<sqlite3_int64>(query.last) : -1);
  while ((result = sqlite3_step(s.get())) == SQLITE_ROW) out.push_back(read_event(s.get(), 0));
  report(result, "reading events");
  // With rows 1 to 10 and `last` = 3 the query yields 10, 9, 8, and this puts them back as 8, 9,
  // 10.
  if (query.last) std::reverse(out.begin(), out.end());
  return out;
}

// Only the three filters apply; `query.last` has no effect here or in count(). Service and name
// settle the order of equal counts.
std::vector<NameCount> EventDatabase::counts(const EventQuery& query) {
  std::vector<NameCount> out;
  int result = SQLITE_OK;
  const std::string sql = fmt::format(
      "SELECT service, name, COUNT(*) AS n FROM events{} GROUP BY service, name ORDER BY n DESC, service, name",
      filter_sql);
  Statement s = prepare(connection_->get(), sql, result);
  if (result != SQLITE_OK) return report(result, "counting events"), out;
  bind_filters(s.get(), query);
  while ((result = sqlite3_step(s.get())) == SQLITE_ROW)
    out.push_back({column_text(s.get(), 0), column_text(s.get(), 1), sqlite3_column_int64(s.get(), 2)});
  report(result, "counting events");
  return out;
}

std::int64_t EventDatabase::count(const EventQuery& query) {
  int result = SQLITE_OK;
  Statement s = prepare(connection_->get(), fmt::format("SELECT COUNT(*) FROM events{}", filter_sql), result);
  if (result != SQLITE_OK) return report(result, "counting events"), 0;
  bind_filters(s.get(), query);
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

void EventDatabase::checkpoint() {
  // A passive checkpoint copies what it can into the main file without waiting for other
  // connections. What remains stays in the write-ahead log, so the result needs no handling.
  sqlite3_wal_checkpoint_v2(connection_->get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace offroad
