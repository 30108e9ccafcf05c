#pragma once
// The file behind the preference store: one SQLite database, "prefs.db" in the data folder,
// in WAL mode. Every write is its own committed transaction, so it is in the database file
// pair (prefs.db + prefs.db-wal) before the call returns and survives a crash of the game.
// With synchronous=NORMAL a commit is not fsync'ed; checkpoint() (the store's flush) syncs
// the log and the database, which makes everything written so far survive a power loss too.
//
// Opening never throws and never loses data: a database SQLite reports as corrupt or that
// cannot be read is moved aside under a timestamped name (whatever rows could still be read
// are carried into the fresh database); a folder that cannot hold a database makes open()
// return null, and the store keeps its values in memory for that run. A file that is there
// but cannot be written (a read-only folder, a full disk) is still read, so the player sees
// their progress; the log says once that changes will not be saved.
//
// Schema: prefs(key BLOB PRIMARY KEY, type INTEGER, value). Keys and string values are
// stored as BLOBs so any bytes (NULs, invalid UTF-8) round-trip; floats as REAL (exact for a
// float), with NULL standing for NaN, which SQLite cannot hold as a REAL.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace offroad {

class PrefsDatabase {
 public:
  static constexpr std::string_view file_name = "prefs.db";

  // Opens or creates data_dir/prefs.db and appends the stored rows to `rows`. Null when the
  // folder cannot hold a database (logged); `rows` then holds what could be read, if any.
  static std::unique_ptr<PrefsDatabase> open(const std::filesystem::path& data_dir,
                                             std::vector<PrefEntry>& rows);

  // Reads data_dir/prefs.db without creating, moving or changing any file (the reading
  // commands, and the store when the folder takes no writes). A damaged file is reported,
  // not repaired: the game moves it aside on its next start.
  enum class ReadOutcome { Read, Absent, Unreadable };
  static ReadOutcome read_only(const std::filesystem::path& data_dir, std::vector<PrefEntry>& rows,
                               std::string& why);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Each returns false (and logs) when the database refused the change.
  bool write(std::string_view key, const PrefValue& value);
  bool erase(std::string_view key);
  bool erase_all();
  // Makes every committed write durable against power loss (WAL checkpoint with fsync).
  bool checkpoint();

  const std::filesystem::path& path() const { return path_; }

 // The open SQLite connection and its prepared statements (defined in the .cpp).
  struct Connection;

 private:
  explicit PrefsDatabase(std::unique_ptr<Connection> connection);
  bool report(int result, std::string_view what);

  std::unique_ptr<Connection> connection_;
  std::filesystem::path path_;
  bool failing_ = false;  // the last change failed; logged once until one succeeds again
};

}  // namespace offroad
