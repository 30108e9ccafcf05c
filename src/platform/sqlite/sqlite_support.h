#pragma once
// What the engine's two SQLite files (prefs.db and analytics.db) share: statement ownership,
// how a damaged file is recognised, the text of an error, and how a file is opened only to
// read it, leaving every byte of the folder as it was.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace offroad::sqlite {

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionCloser {
  void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// True for the result codes of a damaged file or a file that is no database at all.
bool is_corruption(int result);
// SQLite's message for the connection's last error, or the generic text of `result`.
std::string error_text(sqlite3* db, int result);

Statement prepare(sqlite3* db, std::string_view sql, int& result, bool persistent = false);

// Runs PRAGMA quick_check: "" when the file is sound, otherwise what is wrong with it. A
// damaged interior page is only found this way (or by the query that happens to read it).
// `result` receives the SQLite result of running the check itself.
std::string quick_check(sqlite3* db, int& result);

// Opens an existing database only to read it. When no write-ahead log (or an empty one) lies
// next to it, the
// file is opened as immutable, so neither a -shm nor a -wal file is made and nothing in the
// folder changes; with a log (a game is running, or one was killed) the log is read too.
// Null with `why` set when the file cannot be opened.
Connection open_for_reading(const std::filesystem::path& file, std::string& why);

// "20240611-181502", local time: the stamp in the names of moved-aside files.
std::string timestamp_now();

}  // namespace offroad::sqlite
