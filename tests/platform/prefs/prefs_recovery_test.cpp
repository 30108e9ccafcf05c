// A damaged or unusable preference file never stops the game and never destroys what was in
// it: the file is moved aside (or left alone), the game runs on, and the log says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "temp_dir.h"

namespace offroad {
namespace {

namespace fs = std::filesystem;
using test::prefs::TempDir;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "prefs.db.corrupt-YYYYMMDD-HHMMSS", with "-N" when that name was taken.
bool is_moved_aside_name(std::string_view name) {
  constexpr std::string_view prefix = "prefs.db.corrupt-";
  constexpr std::string_view stamp = "dddddddd-dddddd";
  if (!name.starts_with(prefix) || name.size() < prefix.size() + stamp.size()) return false;
  name.remove_prefix(prefix.size());
  for (std::size_t i = 0; i < stamp.size(); ++i)
    if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != '-')
      return false;
  name.remove_prefix(stamp.size());
  if (name.empty()) return true;
  return name.size() >= 2 && name[0] == '-' &&
         std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::vector<fs::path> moved_aside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (is_moved_aside_name(entry.path().filename().string())) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Runs SQL on a prefs file directly, as a damaged or foreign writer would have left it.
void run_sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class PrefsRecovery : public ::testing::Test {
 protected:
  PrefsRecovery() { log.set_forward(false); }
  LogCapture log;
  TempDir dir;
};

TEST_F(PrefsRecovery, AFileThatIsNoDatabaseIsMovedAsideAndAFreshStoreStarts) {
  const std::string garbage = "this is not a database, just forty-odd bytes of text";
  write_file(dir / "prefs.db", garbage);
  {
    PrefsStore prefs(dir.path());
    EXPECT_TRUE(prefs.is_persistent());
    EXPECT_EQ(prefs.size(), 0u);
    prefs.set_int("Currency", 10);
  }
  const auto aside = moved_aside(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(aside[0]), garbage);  // kept byte for byte
  EXPECT_TRUE(log.contains("could not be read"));
  EXPECT_TRUE(log.contains("moved it aside to " + aside[0].filename().string()));

  log.clear();
  PrefsStore reopened(dir.path());
  EXPECT_EQ(reopened.get_int("Currency"), 10);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsRecovery, TwoRecoveriesInTheSameSecondKeepBothFiles) {
  write_file(dir / "prefs.db", "first damaged file.............................................");
  { PrefsStore prefs(dir.path()); }
  write_file(dir / "prefs.db", "second damaged file............................................");
  { PrefsStore prefs(dir.path()); }
  const auto aside = moved_aside(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(read_file(aside[0]), read_file(aside[1]));
}

// A real database with one damaged page: the entries on the readable pages are carried over.
TEST_F(PrefsRecovery, ADamagedPageKeepsWhatCanStillBeRead) {
  constexpr int count = 400;
  {
    PrefsStore prefs(dir.path());
    for (int i = 0; i < count; ++i) prefs.set_string(fmt::format("key{:03}", i), std::string(40, 'v'));
  }  // closing checkpoints everything into prefs.db
  std::string bytes = read_file(dir / "prefs.db");
  ASSERT_EQ(bytes.size() % 4096, 0u);
  ASSERT_GE(bytes.size() / 4096, 5u);
  bytes[bytes.size() - 4096] = '\x7f';  // the last page's type byte: no valid page type
  write_file(dir / "prefs.db", bytes);

  std::size_t salvaged = 0;
  {
    PrefsStore prefs(dir.path());
    EXPECT_TRUE(prefs.is_persistent());
    salvaged = prefs.size();
    EXPECT_GT(salvaged, 0u);
    EXPECT_LT(salvaged, static_cast<std::size_t>(count));
    for (const PrefEntry& entry : prefs.entries())
      EXPECT_EQ(entry.value, PrefValue(std::string(40, 'v'))) << entry.key;
  }
  EXPECT_EQ(moved_aside(dir.path()).size(), 1u);
  EXPECT_TRUE(log.contains(fmt::format("with the {} entries that could still be read", salvaged)));
  PrefsStore reopened(dir.path());
  EXPECT_EQ(reopened.size(), salvaged);  // the salvaged entries were written to the new file
}

TEST_F(PrefsRecovery, ATableOfAnotherShapeIsMovedAside) {
  run_sql(dir / "prefs.db", "CREATE TABLE prefs(name TEXT, data TEXT); INSERT INTO prefs VALUES('a', 'b');");
  PrefsStore prefs(dir.path());
  EXPECT_TRUE(prefs.is_persistent());
  EXPECT_EQ(moved_aside(dir.path()).size(), 1u);
  EXPECT_TRUE(log.contains("unexpected table layout"));
}

TEST_F(PrefsRecovery, UnusableRowsAreSkippedAndKeptInTheFile) {
  {
    PrefsStore prefs(dir.path());
    prefs.set_int("good", 5);
  }
  run_sql(dir / "prefs.db",
          "INSERT INTO prefs VALUES(CAST('tag7' AS BLOB), 7, 1);"
          "INSERT INTO prefs VALUES(CAST('int as text' AS BLOB), 0, 'five');"
          "INSERT INTO prefs VALUES(CAST('too big' AS BLOB), 0, 1099511627776);"
          "INSERT INTO prefs VALUES(CAST('no tag' AS BLOB), 'x', 1);"
          "INSERT INTO prefs VALUES('text key', 1, 2.5);");  // a TEXT key is still a key
  for (int round = 0; round < 2; ++round) {
    log.clear();
    PrefsStore prefs(dir.path());
    EXPECT_TRUE(prefs.is_persistent());
    EXPECT_EQ(prefs.get_int("good"), 5);
    EXPECT_EQ(prefs.get_float("text key"), 2.5f);
    EXPECT_EQ(prefs.size(), 2u);
    EXPECT_TRUE(log.contains("\"tag7\" has the unknown type tag 7"));
    EXPECT_TRUE(log.contains("\"int as text\" is tagged int but holds no 32-bit integer"));
    EXPECT_TRUE(log.contains("\"too big\" is tagged int"));
    EXPECT_TRUE(log.contains("\"no tag\" has no type tag"));
  }
  EXPECT_TRUE(moved_aside(dir.path()).empty());
  {
    // Writing a skipped key replaces the bad row.
    PrefsStore prefs(dir.path());
    prefs.set_int("tag7", 3);
  }
  log.clear();
  PrefsStore prefs(dir.path());
  EXPECT_EQ(prefs.get_int("tag7"), 3);
  EXPECT_FALSE(log.contains("tag7"));
}

// Sets or clears the immutable attribute (chattr +i): a file nobody, root included, may
// change. False where the filesystem or the process's capabilities do not allow it.
bool set_immutable(const fs::path& file, bool immutable) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// A file that can be read but not written (a read-only file for a player's account; tests
// run as root, so the file is made immutable): the player keeps their progress for the run,
// nothing is saved, and the file is left exactly as it was.
TEST_F(PrefsRecovery, AFileThatCannotBeWrittenIsReadButLeftAlone) {
  {
    PrefsStore prefs(dir.path());
    prefs.set_int("Currency", 777);
  }
  const fs::path file = dir / "prefs.db";
  const std::string before = read_file(file);
  if (!set_immutable(file, true)) GTEST_SKIP() << "cannot make a file immutable here";
  {
    PrefsStore prefs(dir.path());
    EXPECT_FALSE(prefs.is_persistent());
    EXPECT_EQ(prefs.get_int("Currency"), 777);
    EXPECT_TRUE(log.contains("the file cannot be written"));
    EXPECT_FALSE(prefs.set_int("Currency", 800));
    EXPECT_EQ(prefs.get_int("Currency"), 800);
  }
  ASSERT_TRUE(set_immutable(file, false));
  EXPECT_EQ(read_file(file), before);
  EXPECT_TRUE(moved_aside(dir.path()).empty());
  PrefsStore prefs(dir.path());
  EXPECT_TRUE(prefs.is_persistent());
  EXPECT_EQ(prefs.get_int("Currency"), 777);
}

// A folder that takes no new files (read-only, or a disk so full that not even the small
// shared-memory file fits) still holds a sound file: the player sees their coins, the log
// says once that nothing will be saved, and every file stays exactly as it was.
TEST_F(PrefsRecovery, AFolderThatTakesNoNewFilesStillShowsTheSavedProgress) {
  {
    PrefsStore prefs(dir.path());
    prefs.set_int("Currency", 777);
    prefs.set_string("PlayerName", "Ana");
  }
  const std::string before = read_file(dir / "prefs.db");
  ASSERT_FALSE(fs::exists(dir / "prefs.db-wal"));  // a clean close leaves no log
  if (!set_immutable(dir.path(), true)) GTEST_SKIP() << "cannot make a folder immutable here";
  {
    PrefsStore prefs(dir.path());
    EXPECT_FALSE(prefs.is_persistent());
    EXPECT_EQ(prefs.get_int("Currency"), 777);
    EXPECT_EQ(prefs.get_string("PlayerName"), "Ana");
    EXPECT_FALSE(prefs.set_int("Currency", 800));
    EXPECT_EQ(prefs.get_int("Currency"), 800);  // for this run
  }
  ASSERT_TRUE(set_immutable(dir.path(), false));
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const std::string& line) {
                            return line.find("the saved progress is shown, but preferences are kept in memory and "
                                             "will not be saved this run") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(read_file(dir / "prefs.db"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  // The same on a full disk, played here by a file-size limit of zero in a child process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, 0};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    set_console_log_enabled(false);
    PrefsStore prefs(dir.path());
    ::_exit(prefs.get_int("Currency") == 777 && prefs.get_string("PlayerName") == "Ana" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_file(dir / "prefs.db"), before);
}

// Tests run as root, for whom a chmod'ed folder is still writable; these folders cannot be
// created or written by anyone.
TEST_F(PrefsRecovery, AFolderThatCannotHoldTheFileLeavesTheStoreInMemory) {
  write_file(dir / "a file", "not a folder");
  fs::create_directories(dir / "folder" / "prefs.db");  // the database name taken by a folder
  const fs::path cases[] = {
      dir / "a file",                         // the data folder is a regular file
      dir / "a file" / "below it",            // a folder below a regular file
      "/proc/self/offroad-cannot-exist",      // a folder the kernel refuses to create
      dir / "folder",                         // prefs.db is a folder
  };
  for (const fs::path& data_dir : cases) {
    log.clear();
    PrefsStore prefs(data_dir);
    EXPECT_FALSE(prefs.is_persistent()) << data_dir;
    EXPECT_TRUE(log.contains("preferences are kept in memory and will not be saved this run"))
        << data_dir;
    EXPECT_FALSE(prefs.set_int("Currency", 42));  // not saved, but the game goes on
    EXPECT_EQ(prefs.get_int("Currency"), 42);
    EXPECT_FALSE(prefs.flush());
  }
  EXPECT_EQ(read_file(dir / "a file"), "not a folder");
  EXPECT_TRUE(fs::is_directory(dir / "folder" / "prefs.db"));
}

}  // namespace
}  // namespace offroad

namespace offroad {
namespace {

// A disk that refuses writes mid-run (here: a file-size limit, as a full disk would): the
// writes report false, the values hold in memory, the log says so once, and saving resumes
// when the disk takes writes again. Runs in a child process so that the limit stays there.
TEST(PrefsWriteFailure, ARefusedWriteIsKeptInMemoryAndLoggedOnce) {
  test::prefs::TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int step = 10;
    auto check = [&step](bool ok) {
      if (!ok) ::_exit(step);
      ++step;
    };
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead
    LogCapture log;
    log.set_forward(false);
    PrefsStore prefs(dir.path());
    check(prefs.set_int("before", 1));
    // No file may grow any more: the log is where the next write would go.
    const std::uintmax_t largest =
        std::max(fs::file_size(dir / "prefs.db-wal"), fs::file_size(dir / "prefs.db"));
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = largest;
    check(::setrlimit(RLIMIT_FSIZE, &limit) == 0);

    check(!prefs.set_string("big", std::string(64 * 1024, 'x')));
    check(!prefs.set_int("second", 2));
    check(prefs.get_int("second") == 2 && prefs.get_string("big").size() == 64 * 1024);
    int refusals = 0;
    for (const auto& line : log.lines()) refusals += line.find("could not save") != std::string::npos;
    check(refusals == 1);

    limit.rlim_cur = unlimited;
    check(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    check(prefs.set_int("after", 3));
    check(log.contains("works again"));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check number " << WEXITSTATUS(status) - 10;

  PrefsStore prefs(dir.path());
  EXPECT_EQ(prefs.get_int("before"), 1);
  EXPECT_EQ(prefs.get_int("after"), 3);
  EXPECT_FALSE(prefs.has_key("second"));
}

}  // namespace
}  // namespace offroad
