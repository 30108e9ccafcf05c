/*
 * Wraps raw SQLite handles so that their owners release them, and reports SQLite failures as
 * result codes and text instead of exceptions. The statement helpers work on a connection the
 * caller already has; open_for_reading decides from the write-ahead log beside the file how to
 * open it, and hands back an owned connection with extended result codes switched on.
 */
#include "platform/sqlite/sqlite_support.h"

#include <ctime>
#include <system_error>

#include <sqlite3.h>

namespace offroad::sqlite {

void StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
void ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

bool is_corruption(int result) {
  // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = result & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string error_text(sqlite3* db, int result) {
  const char* message = db ? sqlite3_errmsg(db) : nullptr;
  return message && *message ? std::string(message) : std::string(sqlite3_errstr(result));
}

Statement prepare(sqlite3* db, std::string_view sql, int& result, bool persistent) {
  sqlite3_stmt* statement = nullptr;
  result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
  return Statement(statement);
}

std::string quick_check(sqlite3* db, int& result) {
  Statement check = prepare(db, "PRAGMA quick_check", result);
  if (result != SQLITE_OK) return error_text(db, result);
  std::string problems;
  while ((result = sqlite3_step(check.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check.get(), 0);
    const std::string line = text ? reinterpret_cast<const char*>(text) : "";
    if (line == "ok") continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
    if (problems.size() > 300) break;  // the first few say enough
  }
  // SQLITE_ROW here means the loop stopped early on a long list; the check itself still ran, so
  // that counts as success.
  if (result == SQLITE_DONE || result == SQLITE_ROW) {
    result = SQLITE_OK;
    return problems;
  }
  return error_text(db, result);
}

Connection open_for_reading(const std::filesystem::path& file, std::string& why) {
  std::error_code error;
  std::filesystem::path wal = file;
  wal += "-wal";
  // An empty log (left by a writer that could not set up its shared memory) holds nothing.
  const std::uintmax_t log_size = std::filesystem::file_size(wal, error);
  const bool has_log = !error && log_size > 0;
  // A URI, so that "immutable" can be asked for; the path is percent-encoded where needed.
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    // A raw '?' or '#' would end the path and a raw '%' would start an escape; a space becomes
    // %20.
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      static constexpr char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  // Immutable makes SQLite skip the log and all locking, so with a log present it would miss
  // committed changes still waiting there.
  uri += has_log ? "?mode=ro" : "?mode=ro&immutable=1";
  sqlite3* raw = nullptr;
  const int result =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  // sqlite3_open_v2 usually yields a handle even on failure, so it is owned before the result is
  // looked at.
  Connection db(raw);
  if (result != SQLITE_OK) {
    why = error_text(raw, result);
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 2000);
  return db;
}

std::string timestamp_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace offroad::sqlite
