#include "platform/prefs/prefs_database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/sqlite/sqlite_support.h"

namespace offroad {
namespace fs = std::filesystem;

namespace {

constexpr int busy_timeout_ms = 2000;

constexpr const char* create_table_sql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* select_sql = "SELECT key, type, value FROM prefs";
constexpr const char* upsert_sql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* delete_sql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* delete_all_sql = "DELETE FROM prefs";

using sqlite::Statement;
using sqlite::error_text;
using sqlite::is_corruption;

Statement prepare(sqlite3* db, const char* sql, int& result) {
  return sqlite::prepare(db, sql, result, /*persistent=*/true);
}

// Runs a statement that needs no parameters; `first_text` receives column 0 of the first row.
int run(sqlite3* db, const char* sql, std::string* first_text = nullptr) {
  int result = SQLITE_OK;
  Statement statement = prepare(db, sql, result);
  if (result != SQLITE_OK) return result;
  bool first = true;
  while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (first && first_text) {
      const unsigned char* text = sqlite3_column_text(statement.get(), 0);
      *first_text = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Binds bytes; an empty view still binds an empty blob, never NULL.
int bind_bytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
  static constexpr char empty = 0;
  return sqlite3_bind_blob(statement, index, bytes.empty() ? &empty : bytes.data(),
                           static_cast<int>(bytes.size()), SQLITE_STATIC);
}

std::string column_bytes(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
              : std::string();
}

// One stored row as a value; nullopt with `problem` set when the row cannot be used.
std::optional<PrefEntry> read_row(sqlite3_stmt* statement, std::string& problem) {
  if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
    problem = "a row without a key";
    return std::nullopt;
  }
  PrefEntry entry{column_bytes(statement, 0), std::int32_t{0}};
  const std::string shown = fmt::format("\"{}\"", printable_pref_text(entry.key));
  if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
    problem = fmt::format("{} has no type tag", shown);
    return std::nullopt;
  }
  const sqlite3_int64 tag = sqlite3_column_int64(statement, 1);
  const int stored = sqlite3_column_type(statement, 2);
  switch (tag) {
    case static_cast<sqlite3_int64>(PrefType::Int): {
      const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
      if (stored != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        problem = fmt::format("{} is tagged int but holds no 32-bit integer", shown);
        return std::nullopt;
      }
      entry.value = static_cast<std::int32_t>(value);
      return entry;
    }
    case static_cast<sqlite3_int64>(PrefType::Float):
      if (stored == SQLITE_NULL) {
        entry.value = std::numeric_limits<float>::quiet_NaN();
      } else if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) {
        entry.value = static_cast<float>(sqlite3_column_double(statement, 2));
      } else {
        problem = fmt::format("{} is tagged float but holds no number", shown);
        return std::nullopt;
      }
      return entry;
    case static_cast<sqlite3_int64>(PrefType::String):
      if (stored != SQLITE_TEXT && stored != SQLITE_BLOB) {
        problem = fmt::format("{} is tagged string but holds no text", shown);
        return std::nullopt;
      }
      entry.value = column_bytes(statement, 2);
      return entry;
    default:
      problem = fmt::format("{} has the unknown type tag {}", shown, tag);
      return std::nullopt;
  }
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

// fsync of a file or folder by path; a missing file is fine (nothing to sync).
void sync_path(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

struct PrefsDatabase::Connection {
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  // Declared before the statements so that they are finalized before the close.
  std::unique_ptr<sqlite3, Closer> db;
  Statement upsert, erase, erase_all;
  fs::path path;
  bool wal = false;
};

namespace {

enum class Outcome { Ok, Corrupt, Unusable };

struct Attempt {
  Outcome outcome = Outcome::Unusable;
  std::string reason;
};

}  // namespace

// Appends the stored rows; rows that cannot be used are logged and skipped (they stay in
// the file). `layout_ok` turns false when the table is not in our shape.
static int load_rows(sqlite3* db, const fs::path& file, std::vector<PrefEntry>& rows,
                     bool& layout_ok) {
  int result = SQLITE_OK;
  Statement select = prepare(db, select_sql, result);
  if (result != SQLITE_OK) {
    layout_ok = false;
    return result;
  }
  while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string problem;
    if (auto entry = read_row(select.get(), problem))
      rows.push_back(std::move(*entry));
    else
      log_error(fmt::format("Preferences: skipped a stored entry in {} (it stays in the file): {}",
                            file.string(), problem));
  }
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Opens the database file and reads its rows. Split out so that the recovery path can call
// it a second time on a fresh file.
static Attempt attempt_open(const fs::path& file, std::unique_ptr<PrefsDatabase::Connection>& out,
                            std::vector<PrefEntry>& rows) {
  auto connection = std::make_unique<PrefsDatabase::Connection>();
  connection->path = file;
  sqlite3* raw = nullptr;
  int result = sqlite3_open_v2(file.c_str(), &raw,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
  connection->db.reset(raw);
  if (result != SQLITE_OK) return {Outcome::Unusable, error_text(raw, result)};
  sqlite3* db = raw;
  sqlite3_busy_timeout(db, busy_timeout_ms);

  // SQLite opens a file it may not write read-only. Read what it holds, so that the player
  // keeps their progress for this run, and change nothing in it.
  if (sqlite3_db_readonly(db, "main") == 1) {
    bool layout_ok = true;
    load_rows(db, file, rows, layout_ok);
    return {Outcome::Unusable, "the file cannot be written"};
  }

  // Any failure from here on: corruption moves the file aside, anything else leaves it be.
  auto failed = [&](int code, std::string_view step) {
    return Attempt{is_corruption(code) ? Outcome::Corrupt : Outcome::Unusable,
                   fmt::format("{}: {}", step, error_text(db, code))};
  };

  std::string mode;
  if ((result = run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
    return failed(result, "journal mode");
  connection->wal = mode == "wal";
  if (!connection->wal)
    log_warning(fmt::format("Preferences: {} runs in journal mode \"{}\" instead of WAL", file.string(), mode));
  if ((result = run(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
    return failed(result, "synchronous mode");
  if ((result = run(db, create_table_sql)) != SQLITE_OK) return failed(result, "create table");

  bool layout_ok = true;
  if ((result = load_rows(db, file, rows, layout_ok)) != SQLITE_OK) {
    // A table that is there but not in our shape makes a file we cannot read.
    if (!layout_ok)
      return {Outcome::Corrupt, fmt::format("unexpected table layout: {}", error_text(db, result))};
    return failed(result, "reading the entries");
  }

  // Reading every row touches every page of the table; the check also covers the free list
  // and the file structure, so a damaged file is caught now rather than at a later write.
  const std::string problems = sqlite::quick_check(db, result);
  if (result != SQLITE_OK) return failed(result, "integrity check");
  if (!problems.empty()) return {Outcome::Corrupt, fmt::format("integrity check: {}", problems)};

  connection->upsert = prepare(db, upsert_sql, result);
  if (result == SQLITE_OK) connection->erase = prepare(db, delete_sql, result);
  if (result == SQLITE_OK) connection->erase_all = prepare(db, delete_all_sql, result);
  if (result != SQLITE_OK) return failed(result, "preparing writes");

  out = std::move(connection);
  return {Outcome::Ok, {}};
}

// Renames a damaged database (and its write-ahead log, so the two stay a pair) out of the
// way. Returns the new name of the database, or nullopt when it could not be moved.
static std::optional<fs::path> move_aside(const fs::path& file, std::string& problem) {
  const std::string stamp = sqlite::timestamp_now();
  fs::path aside = with_suffix(file, ".corrupt-" + stamp);
  for (int n = 2; fs::exists(aside) || fs::exists(with_suffix(aside, "-wal")); ++n)
    aside = with_suffix(file, fmt::format(".corrupt-{}-{}", stamp, n));

  std::error_code error;
  const fs::path wal = with_suffix(file, "-wal");
  const bool had_wal = fs::exists(wal, error);
  if (had_wal) {
    fs::rename(wal, with_suffix(aside, "-wal"), error);
    if (error) {
      problem = error.message();
      return std::nullopt;
    }
  }
  fs::rename(file, aside, error);
  if (error) {
    problem = error.message();
    std::error_code ignored;
    if (had_wal) fs::rename(with_suffix(aside, "-wal"), wal, ignored);
    return std::nullopt;
  }
  // The shared-memory index is rebuilt from the log; a stale one must not meet the new file.
  fs::remove(with_suffix(file, "-shm"), error);
  return aside;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::open(const fs::path& data_dir,
                                                   std::vector<PrefEntry>& rows) {
  std::error_code error;
  fs::create_directories(data_dir, error);
  if (error || !fs::is_directory(data_dir)) {
    log_error(fmt::format(
        "Preferences: cannot use the data folder {} ({}); preferences are kept in memory and "
        "will not be saved this run",
        data_dir.string(), error ? error.message() : "not a folder"));
    return nullptr;
  }

  const fs::path file = data_dir / file_name;
  std::unique_ptr<Connection> connection;
  std::vector<PrefEntry> read;
  Attempt attempt = attempt_open(file, connection, read);
  if (attempt.outcome == Outcome::Ok) {
    rows.insert(rows.end(), std::make_move_iterator(read.begin()),
                std::make_move_iterator(read.end()));
    return std::unique_ptr<PrefsDatabase>(new PrefsDatabase(std::move(connection)));
  }

  auto in_memory = [&](std::string_view why) {
    // Said once, plainly: the player sees their saved progress, and nothing they do now
    // reaches the disk.
    log_error(fmt::format(
        "Preferences: cannot write {} ({}); {}preferences are kept in memory and will not be "
        "saved this run",
        file.string(), why, read.empty() ? "" : "the saved progress is shown, but "));
    rows.insert(rows.end(), std::make_move_iterator(read.begin()),
                std::make_move_iterator(read.end()));
    return nullptr;
  };
  if (attempt.outcome == Outcome::Unusable) {
    // A folder that takes no new files (read-only, or a full disk) still holds a file that
    // can be read: show what it holds rather than an empty store.
    std::error_code exists_error;
    if (read.empty() && fs::is_regular_file(file, exists_error)) {
      connection.reset();
      std::string why;
      if (read_only(data_dir, read, why) == ReadOutcome::Unreadable)
        log_error(fmt::format("Preferences: {} cannot be read either: {}", file.string(), why));
    }
    return in_memory(attempt.reason);
  }

  // Corrupt or unreadable: keep the damaged file for inspection and start a fresh one that
  // carries over whatever could still be read.
  connection.reset();  // close it before renaming
  std::string problem;
  const std::optional<fs::path> aside = move_aside(file, problem);
  if (!aside)
    return in_memory(fmt::format("{}, and it could not be moved aside: {}", attempt.reason,
                                 problem));
  log_error(fmt::format(
      "Preferences: {} could not be read ({}); moved it aside to {} and started a fresh "
      "store{}",
      file.string(), attempt.reason, aside->filename().string(),
      read.empty() ? std::string()
                   : fmt::format(" with the {} entries that could still be read", read.size())));

  std::vector<PrefEntry> fresh_rows;
  const Attempt fresh = attempt_open(file, connection, fresh_rows);
  if (fresh.outcome != Outcome::Ok) return in_memory(fresh.reason);
  auto database = std::unique_ptr<PrefsDatabase>(new PrefsDatabase(std::move(connection)));
  if (!read.empty()) {
    sqlite3* db = database->connection_->db.get();
    run(db, "BEGIN");
    for (const PrefEntry& entry : read) database->write(entry.key, entry.value);
    run(db, "COMMIT");
  }
  rows.insert(rows.end(), std::make_move_iterator(read.begin()),
              std::make_move_iterator(read.end()));
  return database;
}

PrefsDatabase::ReadOutcome PrefsDatabase::read_only(const fs::path& data_dir,
                                                    std::vector<PrefEntry>& rows, std::string& why) {
  const fs::path file = data_dir / file_name;
  std::error_code error;
  if (!fs::exists(file, error)) return ReadOutcome::Absent;
  if (!fs::is_regular_file(file, error)) {
    why = "it is not a file";
    return ReadOutcome::Unreadable;
  }
  sqlite::Connection db = sqlite::open_for_reading(file, why);
  if (!db) return ReadOutcome::Unreadable;
  bool layout_ok = true;
  std::vector<PrefEntry> read;
  int result = load_rows(db.get(), file, read, layout_ok);
  if (result != SQLITE_OK) {
    why = layout_ok ? error_text(db.get(), result)
                    : fmt::format("unexpected table layout: {}", error_text(db.get(), result));
    return ReadOutcome::Unreadable;
  }
  const std::string problems = sqlite::quick_check(db.get(), result);
  if (result != SQLITE_OK || !problems.empty()) {
    why = fmt::format("the file is damaged: {}", problems.empty() ? error_text(db.get(), result) : problems);
    return ReadOutcome::Unreadable;
  }
  rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return ReadOutcome::Read;
}

PrefsDatabase::PrefsDatabase(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)), path_(connection_->path) {}

PrefsDatabase::~PrefsDatabase() = default;

bool PrefsDatabase::report(int result, std::string_view what) {
  if (result == SQLITE_DONE || result == SQLITE_OK) {
    if (failing_) log(fmt::format("Preferences: saving to {} works again", path_.string()));
    failing_ = false;
    return true;
  }
  // Logged once per run of failures: a full disk would otherwise log on every write.
  if (!failing_)
    log_error(fmt::format("Preferences: could not {} in {} ({}); the value is kept for this run",
                          what, path_.string(), error_text(connection_->db.get(), result)));
  failing_ = true;
  return false;
}

bool PrefsDatabase::write(std::string_view key, const PrefValue& value) {
  sqlite3_stmt* statement = connection_->upsert.get();
  bind_bytes(statement, 1, key);
  sqlite3_bind_int(statement, 2, static_cast<int>(pref_type_of(value)));
  switch (pref_type_of(value)) {
    case PrefType::Int:
      sqlite3_bind_int(statement, 3, std::get<std::int32_t>(value));
      break;
    case PrefType::Float: {
      const float number = std::get<float>(value);
      if (std::isnan(number))
        sqlite3_bind_null(statement, 3);
      else
        sqlite3_bind_double(statement, 3, number);
      break;
    }
    case PrefType::String:
      bind_bytes(statement, 3, std::get<std::string>(value));
      break;
  }
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);  // drop the pointers into the caller's strings
  return report(result, fmt::format("save \"{}\"", printable_pref_text(key, 60)));
}

bool PrefsDatabase::erase(std::string_view key) {
  sqlite3_stmt* statement = connection_->erase.get();
  bind_bytes(statement, 1, key);
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return report(result, fmt::format("delete \"{}\"", printable_pref_text(key, 60)));
}

bool PrefsDatabase::erase_all() {
  sqlite3_stmt* statement = connection_->erase_all.get();
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return report(result, "delete every entry");
}

bool PrefsDatabase::checkpoint() {
  sqlite3* db = connection_->db.get();
  int log_frames = 0, checkpointed = 0;
  // With synchronous=NORMAL a checkpoint fsyncs the log before copying it into the database
  // and the database after; TRUNCATE also empties the log so it does not grow.
  const int result =
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log_frames, &checkpointed);
  if (result != SQLITE_OK || log_frames < 0 || checkpointed < log_frames) {
    // Another connection (the prefs command, say) kept the checkpoint from finishing, or
    // the file is not in WAL mode: sync the files directly, which is just as durable.
    sync_path(with_suffix(path_, "-wal"));
    sync_path(path_);
  }
  // The folder entry of a newly created file must reach the disk as well.
  sync_path(path_.parent_path());
  if (result != SQLITE_OK && (result & 0xff) != SQLITE_BUSY)
    return report(result, "flush to disk");
  return true;
}

}  // namespace offroad
