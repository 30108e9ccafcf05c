// The "prefs" subcommand, run inside a small command-line app as the game's main runs it.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <map>
#include <sstream>

#include "app/prefs_command.h"
#include "platform/core/log.h"
#include "platform/prefs/data_folder_lock.h"
#include "platform/prefs/prefs_store.h"
#include "temp_dir.h"

namespace offroad {
namespace {

// The -1 start is none of the codes the tests expect (0, 1 or 2), so an action that never sets its
// code cannot pass as a success.
struct Result {
  int exit_code = -1;
  std::string out, err;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and log
// capture; within a test, the folder is what links one run to the next.
class PrefsCommand : public ::testing::Test {
 protected:
  PrefsCommand() { log.set_forward(false); }

  // Builds a new CLI::App on each call, so no parsed option carries over into the next run. A
  // parse error leaves as an exception before any Result is returned, which
  // AnUnknownTypeIsACommandLineError relies on.
  Result run(std::vector<std::string> arguments, bool out_is_terminal = false) {
    CLI::App app("offroad");
    Result result;
    std::ostringstream out, err;
    add_prefs_command(app, result.exit_code, out, err, out_is_terminal);
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them last first
    app.parse(arguments);
    result.out = out.str();
    result.err = err.str();
    return result;
  }
  // Puts the folder option ahead of the action: {"get", "Name"} is run as prefs --data-dir <dir>
  // get Name.
  Result run_in_dir(std::vector<std::string> action, bool out_is_terminal = false) {
    std::vector<std::string> arguments = {"prefs", "--data-dir", dir.path().string()};
    arguments.insert(arguments.end(), action.begin(), action.end());
    return run(arguments, out_is_terminal);
  }

  LogCapture log;
  test::prefs::TempDir dir;
};

// Keys are written out of order (Empty goes last), so the listing shows the sorting. Keys are
// quoted when they hold a space, while string values are quoted even when empty.
TEST_F(PrefsCommand, SetWritesEachTypeAndListShowsThemSorted) {
  EXPECT_EQ(run_in_dir({"set", "int", "Currency", "1500"}).out, "int Currency 1500\n");
  EXPECT_EQ(run_in_dir({"set", "float", "Money", "99500.5"}).exit_code, 0);
  // The value starts with a dash and must arrive as a number, not be taken for an option.
  EXPECT_EQ(run_in_dir({"set", "int", "SelectedLevelIndex Night", "-3"}).exit_code, 0);
  EXPECT_EQ(run_in_dir({"set", "string", "LastRewardTime", "2026-12-23 \"noon\""}).exit_code, 0);
  EXPECT_EQ(run_in_dir({"set", "string", "Empty", ""}).exit_code, 0);

  const Result list = run_in_dir({"list"});
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_EQ(list.out,
            "int Currency 1500\n"
            "string Empty \"\"\n"
            "string LastRewardTime \"2026-12-23 \\\"noon\\\"\"\n"
            "float Money 99500.5\n"
            "int \"SelectedLevelIndex Night\" -3\n");

  PrefsStore prefs(dir.path());  // what the game will read
  // The typed getters check the stored type as well, since a value saved under another type would
  // read as the default. 99500.5 has an exact float form, so plain equality is right.
  EXPECT_EQ(prefs.get_int("Currency"), 1500);
  EXPECT_EQ(prefs.get_float("Money"), 99500.5f);
  EXPECT_EQ(prefs.get_int("SelectedLevelIndex Night"), -3);
  EXPECT_EQ(prefs.get_string("LastRewardTime"), "2026-12-23 \"noon\"");
}

// Unlike list, get prints a string bare, without quotes, and a float in short form: 0.1, not the
// longer digits of its nearest float.
TEST_F(PrefsCommand, GetPrintsTheValueOrFailsWhenAbsent) {
  run_in_dir({"set", "string", "Name", "two words"});
  run_in_dir({"set", "float", "MusicVolume", "0.1"});
  EXPECT_EQ(run_in_dir({"get", "Name"}).out, "two words\n");
  EXPECT_EQ(run_in_dir({"get", "MusicVolume"}).out, "0.1\n");

  // The message goes to err and out stays empty, so a caller that captures the output cannot
  // mistake the error for a value.
  const Result absent = run_in_dir({"get", "Currency"});
  EXPECT_EQ(absent.exit_code, 1);
  EXPECT_EQ(absent.out, "");
  EXPECT_NE(absent.err.find("no preference named \"Currency\""), std::string::npos) << absent.err;
}

// A rejected value exits with 2, which sets it apart from the 1 of an absent key or a failed save.
TEST_F(PrefsCommand, ABadNumberWritesNothing) {
  run_in_dir({"set", "int", "Currency", "10"});
  // 2147483648 is one past the largest 32-bit int and 1e50 is beyond the float range. The others
  // are partial numbers such as 12x, a leading space, a decimal comma, empty text, and values that
  // are not finite.
  const std::pair<const char*, const char*> cases[] = {
      {"int", "abc"},   {"int", "12x"},  {"int", ""},    {"int", "1.5"},
      {"int", "2147483648"}, {"int", " 7"}, {"float", "1e50"}, {"float", "nan"},
      {"float", "inf"}, {"float", "0,5"}, {"float", ""},
  };
  for (const auto& [type, value] : cases) {
    const Result result = run_in_dir({"set", type, "Currency", value});
    EXPECT_EQ(result.exit_code, 2) << type << " " << value;
    EXPECT_NE(result.err.find("nothing was written"), std::string::npos) << result.err;
  }
  // Each case aimed at the key that already held 10, so a partial parse (12 from 12x) or a
  // fallback to 0 would show here.
  PrefsStore prefs(dir.path());
  EXPECT_EQ(prefs.get_int("Currency"), 10);
  EXPECT_EQ(prefs.size(), 1u);
}

// An absent folder reads as an empty store: list succeeds with no output, while get fails because
// the key is absent. The existence check comes last so that it covers both runs.
TEST_F(PrefsCommand, ReadingAMissingFolderCreatesNothing) {
  const auto missing = dir / "not yet";
  const Result list = run({"prefs", "list", "--data-dir", missing.string()});  // option after the action
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_EQ(list.out, "");
  EXPECT_EQ(run({"prefs", "--data-dir", missing.string(), "get", "Currency"}).exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The kernel lets nobody, root included, create a folder under /proc/self. The value itself is
// valid, so the exit code is 1 and not 2.
TEST_F(PrefsCommand, AFolderThatCannotBeWrittenFailsTheSet) {
  const Result result = run({"prefs", "--data-dir", "/proc/self/no-such-folder", "set", "int", "Currency", "5"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("could not save \"Currency\""), std::string::npos) << result.err;
}

// Every file of a folder with its bytes: a reading command must leave this unchanged.
std::map<std::string, std::string> folder_contents(const std::filesystem::path& folder) {
  // Keyed by file name, so an added, removed or changed file makes two snapshots differ.
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    out[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return out;
}

TEST_F(PrefsCommand, ReadingLeavesEveryFileAsItWas) {
  run_in_dir({"set", "int", "Currency", "1500"});
  const auto before = folder_contents(dir.path());
  EXPECT_EQ(run_in_dir({"list"}).out, "int Currency 1500\n");
  EXPECT_EQ(run_in_dir({"get", "Currency"}).out, "1500\n");
  EXPECT_EQ(folder_contents(dir.path()), before);  // no -wal, no -shm, nothing rewritten

  // A damaged file is reported, not repaired or moved: the game does that on its next start.
  std::string damaged = before.at("prefs.db");
  // The first 4096 bytes stay intact, so the file still begins as a database and the damage lies
  // behind its header. The cast keeps the low byte of the product: offset 4096 gives 0 and 4097
  // gives 7.
  for (std::size_t i = 4096; i < damaged.size(); ++i) damaged[i] = static_cast<char>(i * 7);
  // The temporary stream closes at the end of this statement, so the damaged bytes are in the file
  // before the next snapshot reads it.
  std::ofstream(dir / "prefs.db", std::ios::binary | std::ios::trunc) << damaged;
  const auto damaged_folder = folder_contents(dir.path());
  const Result get = run_in_dir({"get", "Currency"});
  EXPECT_EQ(get.exit_code, 1);
  EXPECT_NE(get.err.find("prefs get: cannot read"), std::string::npos) << get.err;
  EXPECT_EQ(run_in_dir({"list"}).exit_code, 1);
  EXPECT_EQ(folder_contents(dir.path()), damaged_folder);
}

// A running game keeps the values in memory and writes them back: a change made beside it
// would vanish, so set refuses while a game holds the folder, and works once it is gone.
TEST_F(PrefsCommand, SetRefusesWhileAGameHoldsTheFolder) {
  run_in_dir({"set", "int", "Currency", "100"});
  {
    std::string why;
    // The lock is taken in the test's own process, and set must be refused even so. The enclosing
    // block releases it before the last set.
    auto game = DataFolderLock::acquire(dir.path(), why);
    ASSERT_TRUE(game) << why;
    const Result refused = run_in_dir({"set", "int", "Currency", "5000"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("another copy of the game (process "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("nothing was written"), std::string::npos) << refused.err;
    EXPECT_EQ(run_in_dir({"get", "Currency"}).out, "100\n");  // reading needs no lock
  }
  EXPECT_EQ(run_in_dir({"set", "int", "Currency", "5000"}).exit_code, 0);
  EXPECT_EQ(run_in_dir({"get", "Currency"}).out, "5000\n");
}

// Stored strings may hold terminal escape codes; on a terminal they are shown escaped, and
// --raw (or a pipe) gives the bytes as stored.
TEST_F(PrefsCommand, GetEscapesControlCharactersOnATerminal) {
  // Holds ESC and BEL, the two-byte UTF-8 form of the control character U+009B, a plain backslash
  // and an ordinary accented letter. The space after \x9b matters: a hex escape takes every hex
  // digit that follows, so it would swallow the "ba" of "back".
  const std::string stored = "red\x1b[2J\x1b]0;owned\x07 \xc2\x9b back\\slash \xc3\xa9";
  PrefsStore(dir.path()).set_string("PlayerName", stored);
  // The backslash is doubled so that stored text reading \x1b can be told from an escaped ESC
  // byte. The accented letter is printable and passes unchanged.
  EXPECT_EQ(run_in_dir({"get", "PlayerName"}, true).out,
            "red\\x1b[2J\\x1b]0;owned\\x07 \\u009b back\\\\slash \xc3\xa9\n");
  EXPECT_EQ(run_in_dir({"get", "--raw", "PlayerName"}, true).out, stored + "\n");
  EXPECT_EQ(run_in_dir({"get", "PlayerName"}, false).out, stored + "\n");
}

// Here the parser itself rejects the arguments and throws, whereas a bad number reaches the action
// and comes back as exit code 2.
TEST_F(PrefsCommand, AnUnknownTypeIsACommandLineError) {
  EXPECT_THROW(run_in_dir({"set", "double", "Currency", "5"}), CLI::ValidationError);
  EXPECT_THROW(run_in_dir({}), CLI::RequiredError);  // no action
}

}  // namespace
}  // namespace offroad
