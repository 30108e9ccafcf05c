#pragma once
// The file behind the analytics event store: "analytics.db" in the data folder, one SQLite
// database in WAL mode, so the game can write while the "analytics" report reads.
//
//   sessions(id TEXT PRIMARY KEY, started REAL, app_version TEXT)
//   events(id INTEGER PRIMARY KEY, session, seq, time, service, kind, name,
//          fields TEXT (a JSON object), uploaded INTEGER: 0 waiting, 1 sent, 2 refused)
//
// Each connection belongs to one thread: the store's writer, the uploader and the report
// each open their own. Nothing here throws; failures are logged and reported by result.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics_sdk/recorded_event.h"

struct sqlite3;

namespace offroad {

struct SessionInfo {
  std::string id;
  double started = 0;  // seconds since 1970
  std::string app_version;
  std::int64_t event_count = 0;
};

struct NameCount {
  std::string service;
  std::string name;
  std::int64_t count = 0;
};

// An event waiting for upload, with its row id.
struct StoredEvent {
  std::int64_t row = 0;
  RecordedEvent event;
};

enum class UploadState : int { Waiting = 0, Sent = 1, Refused = 2 };

class EventDatabase {
 public:
  static constexpr std::string_view file_name = "analytics.db";

  // Opens or creates data_dir/analytics.db for writing. A file SQLite reports as damaged is
  // moved aside under a timestamped name and a fresh one started (unless `repair` is false:
  // a second connection to a file the store already opened). Null (logged) when the folder
  // cannot hold a database.
  // With `repair` the file is also checked page by page, so damage inside it is found now
  // rather than by every later query. `max_bytes` caps the file's size (0: no cap): when a
  // write would pass it, the oldest events are dropped to make room (logged once), so the
  // events can never take the disk space saved progress needs.
  static std::unique_ptr<EventDatabase> open(const std::filesystem::path& data_dir, bool repair = true,
                                             std::size_t max_bytes = 0);
  // Opens an existing file for reading only; null (with `error` set) when it is absent or
  // unreadable. Never creates, moves or changes a file.
  static std::unique_ptr<EventDatabase> open_read_only(const std::filesystem::path& file, std::string* error = nullptr);

  ~EventDatabase();
  EventDatabase(const EventDatabase&) = delete;
  EventDatabase& operator=(const EventDatabase&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // --- Writing (the store's writer thread) ---
  bool add_session(const SessionInfo& session);
  // Every event in one transaction; false (logged) when the database refused them all.
  bool insert(const RecordedEvent* events, std::size_t count, std::string_view session);
  // True when the last failure was a damaged file (the store then starts a fresh one).
  bool damaged() const { return damaged_; }
  // Keeps the newest `keep` sessions (by start) and their events; returns how many went.
  int prune_sessions(int keep);

  // --- Upload (the uploader thread) ---
  // The oldest events not yet sent with a row id above `after_row` (rows go up as events
  // are written, so the uploader keeps its place without an index).
  std::vector<StoredEvent> waiting_for_upload(std::int64_t after_row, std::size_t limit);
  bool mark(const std::vector<StoredEvent>& events, UploadState state);
  std::int64_t waiting_count();

  // --- Reading (report, tests) ---
  std::vector<SessionInfo> sessions();         // oldest first
  std::optional<SessionInfo> last_session();  // the newest
  std::vector<RecordedEvent> events(const EventQuery& query);  // in recording order
  std::vector<NameCount> counts(const EventQuery& query);      // most frequent first
  std::int64_t count(const EventQuery& query);

  // The one-time journal checkpoint on a clean close.
  void checkpoint();

  // The open connection and its prepared statements (defined in the .cpp).
  struct Connection;

 private:
  EventDatabase(std::unique_ptr<Connection> connection, std::filesystem::path path);
  // `cause`: the failure's text when SQLite's last message no longer says it (after a rollback).
  bool report(int result, std::string_view what, std::string cause = {});
  int try_insert(const RecordedEvent* events, std::size_t count, std::string_view session, std::string& cause);
  bool at_size_cap();
  bool make_room();

  std::unique_ptr<Connection> connection_;
  std::filesystem::path path_;
  bool failing_ = false;  // the last write failed; logged once until one succeeds again
  bool damaged_ = false;
  std::size_t max_bytes_ = 0;
  bool cap_logged_ = false;
};

}  // namespace offroad
