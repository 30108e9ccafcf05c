/*
 * Checks that typed values put into a PrefsStore come back with the same type and content, from
 * memory and from disk. Tests of saved data mostly write in an inner block, whose end destroys the
 * store, and then open a second store on the same folder, so that what they read comes from the
 * file. Stores built without a folder keep their entries in memory and serve the tests of warnings
 * and listing. The rest cover deletion, flushing the write-ahead log, and moving a store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "temp_dir.h"

namespace offroad {
namespace {

using test::prefs::TempDir;

TEST(PrefsStore, AbsentKeysReadAsTheGivenDefault) {
  TempDir dir;
  PrefsStore prefs(dir.path());
  EXPECT_TRUE(prefs.is_persistent());
  EXPECT_EQ(prefs.get_int("Currency"), 0);
  EXPECT_EQ(prefs.get_int("PaintNo", -1), -1);
  EXPECT_EQ(prefs.get_float("MusicVolume"), 0.f);
  EXPECT_EQ(prefs.get_float("Money", 100000.f), 100000.f);
  EXPECT_EQ(prefs.get_string("Name"), "");
  EXPECT_EQ(prefs.get_string("Name", "none"), "none");
  // Asked after the reads above, so it also shows that reading with a default does not create the
  // key.
  EXPECT_FALSE(prefs.has_key("Currency"));
}

TEST(PrefsStore, ValuesSurviveReopening) {
  TempDir dir;
  {
    PrefsStore prefs(dir.path());
    EXPECT_TRUE(prefs.set_int("Currency", 1250));
    prefs.set_float("MusicVolume", 0.35f);
    prefs.set_string("Name", "Player One");
    prefs.set_int("Currency", 1300);  // the last write wins
  }
  PrefsStore prefs(dir.path());
  EXPECT_EQ(prefs.get_int("Currency"), 1300);
  EXPECT_EQ(prefs.get_float("MusicVolume"), 0.35f);
  EXPECT_EQ(prefs.get_string("Name"), "Player One");
  // Four writes but three keys: the second write of Currency replaced the first.
  EXPECT_EQ(prefs.size(), 3u);
}

// Reading a key as another type than it was last written with gives the default, both
// before and after a reopen; writing it with a new type replaces the old one.
TEST(PrefsStore, ReadingWithAnotherTypeGivesTheDefault) {
  TempDir dir;
  {
    PrefsStore prefs(dir.path());
    prefs.set_int("AnInt", 7);
    prefs.set_float("AFloat", 1.5f);
    // Looks like a number, yet get_int below must give the default: values are not converted
    // between types.
    prefs.set_string("AString", "12");
  }
  // Both rounds read values loaded from the file. The first then writes InGamePlay under two
  // types, and the second checks that only the later one, the float, was saved.
  for (int reopened = 0; reopened < 2; ++reopened) {
    PrefsStore prefs(dir.path());
    EXPECT_EQ(prefs.get_float("AnInt", -1.f), -1.f);
    EXPECT_EQ(prefs.get_string("AnInt", "d"), "d");
    EXPECT_EQ(prefs.get_int("AFloat", -1), -1);
    EXPECT_EQ(prefs.get_string("AFloat", "d"), "d");
    EXPECT_EQ(prefs.get_int("AString", -1), -1);
    EXPECT_EQ(prefs.get_float("AString", -1.f), -1.f);
    // A read with the wrong type leaves the stored entry in place.
    EXPECT_TRUE(prefs.has_key("AnInt"));
    if (reopened == 0) {
      // "InGamePlay" is written as an int by one button and as a float by another.
      prefs.set_int("InGamePlay", 1);
      prefs.set_float("InGamePlay", 1.f);
    } else {
      EXPECT_EQ(prefs.get_int("InGamePlay", -1), -1);
      EXPECT_EQ(prefs.get_float("InGamePlay"), 1.f);
    }
  }
}

// A value of another type is still read as the default, but not silently: the game would
// overwrite it on its next write of that key.
TEST(PrefsStore, AValueOfAnotherTypeIsLoggedOncePerKey) {
  LogCapture log;
  log.set_forward(false);
  PrefsStore prefs;
  prefs.set_string("Currency", "5000");
  prefs.set_int("Money", 3);
  // Three rounds over two keys make six mismatched reads, which must produce just two warnings.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(prefs.get_int("Currency", 0), 0);
    EXPECT_EQ(prefs.get_float("Money", 1.f), 1.f);
  }
  // The mismatched reads did not alter the value, and this read with the right type adds no
  // warning.
  EXPECT_EQ(prefs.get_string("Currency"), "5000");
  std::vector<std::string> warnings;
  for (const auto& line : log.lines())
    if (line.find("but read as") != std::string::npos) warnings.push_back(line);
  // Has to be an ASSERT, because the lines below index the vector.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("\"Currency\" is stored as string but read as int"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("\"Money\" is stored as int but read as float"), std::string::npos) << warnings[1];
}

TEST(PrefsStore, AnyKeyAndValueContentRoundTrips) {
  TempDir dir;
  // The explicit length keeps the NUL; built from the pointer alone, the string would end at "a".
  const std::string nul_key("a\0b", 3);
  const std::string nul_value("x\0y\0", 4);
  const std::string long_value(1 << 20, 'z');
  // The keys are all distinct, so the size check after reopening would reveal two keys merged into
  // one. Quotes and SQL text must be stored as plain data, and bytes that are not valid UTF-8 must
  // come back untouched.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SelectedLevelIndex Night", "space in the key"},
      {"it's \"quoted\"", "'); DROP TABLE prefs; --"},
      {"Robert'); DELETE FROM prefs WHERE ('1'='1", "value"},
      {"Ünïcødé 車 🚙", "ünïcødé 車 🚙"},
      {nul_key, nul_value},
      {"", "the empty key"},
      {"empty value", ""},
      {"long", long_value},
      {std::string(5000, 'k'), "long key"},
      {"not utf-8 \xff\xfe", "\xc3\x28"},
  };
  {
    PrefsStore prefs(dir.path());
    for (const auto& [key, value] : cases) prefs.set_string(key, value);
  }
  PrefsStore prefs(dir.path());
  EXPECT_EQ(prefs.size(), cases.size());
  for (const auto& [key, value] : cases) {
    // Needed beside the value check: get_string returns "" for an absent key too, so "empty value"
    // would pass without it.
    EXPECT_TRUE(prefs.has_key(key)) << key.substr(0, 40);
    EXPECT_EQ(prefs.get_string(key), value) << key.substr(0, 40);
  }
  EXPECT_FALSE(prefs.has_key("a"));  // the NUL key is not cut at its NUL
}

TEST(PrefsStore, NumbersKeepEveryBit) {
  TempDir dir;
  // Includes negative zero, a subnormal, the largest finite value and an infinity. 16777217 is
  // 2^24 + 1, which a float cannot hold, so the literal is already rounded to 16777216 before it
  // is stored.
  const float floats[] = {0.1f, -0.f, 1e-45f, std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity(), 16777217.f};
  const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                               std::numeric_limits<std::int32_t>::max()};
  {
    PrefsStore prefs(dir.path());
    for (std::size_t i = 0; i < std::size(floats); ++i) prefs.set_float("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) prefs.set_int("i" + std::to_string(i), ints[i]);
    prefs.set_float("nan", std::numeric_limits<float>::quiet_NaN());
  }
  PrefsStore prefs(dir.path());
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // The default 42 is in neither array, so a lost entry cannot pass for a stored one, not even
    // for zero.
    const float read = prefs.get_float("f" + std::to_string(i), 42.f);
    EXPECT_EQ(read, floats[i]);
    // -0.f == 0.f is true, so only the sign bit shows whether negative zero was kept.
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i]));
  }
  for (std::size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(prefs.get_int("i" + std::to_string(i), 42), ints[i]);
  // NaN is unequal even to itself, so EXPECT_EQ could not be used here.
  EXPECT_TRUE(std::isnan(prefs.get_float("nan")));
}

// Each deletion is checked by the next store opened on the folder, since a key removed only from
// memory would reappear there.
TEST(PrefsStore, DeletingKeysReachesTheDisk) {
  TempDir dir;
  {
    PrefsStore prefs(dir.path());
    prefs.set_int("keep", 1);
    prefs.set_int("drop", 2);
    prefs.delete_key("drop");
    // Deleting an absent key must do no harm to the others; "keep" is checked after the reopen.
    prefs.delete_key("never there");
    EXPECT_FALSE(prefs.has_key("drop"));
  }
  {
    PrefsStore prefs(dir.path());
    EXPECT_TRUE(prefs.has_key("keep"));
    EXPECT_FALSE(prefs.has_key("drop"));
    prefs.delete_all();
    EXPECT_EQ(prefs.size(), 0u);
  }
  PrefsStore prefs(dir.path());
  EXPECT_EQ(prefs.size(), 0u);
}

TEST(PrefsStore, FlushEmptiesTheWriteAheadLogIntoTheDatabase) {
  TempDir dir;
  PrefsStore prefs(dir.path());
  for (int i = 0; i < 100; ++i) prefs.set_int("k" + std::to_string(i), i);
  const auto wal = dir / "prefs.db-wal";
  ASSERT_TRUE(std::filesystem::exists(wal));
  EXPECT_GT(std::filesystem::file_size(wal), 0u);
  EXPECT_TRUE(prefs.flush());
  // The log file still exists after the flush but has been cut to zero length.
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  prefs.set_int("after", 1);  // the store goes on writing after a flush
  // Opened while the first store is still open, so "after" has to be visible without the
  // checkpoint of a clean close.
  PrefsStore other(dir.path());
  EXPECT_EQ(other.get_int("k99"), 99);
  EXPECT_EQ(other.get_int("after"), 1);
}

TEST(PrefsStore, EntriesListEveryKeySortedWithItsType) {
  PrefsStore prefs;  // memory only
  EXPECT_FALSE(prefs.is_persistent());
  prefs.set_string("b", "x");
  prefs.set_int("a", 1);
  prefs.set_float("c", 2.f);
  // The entries were added as b, a, c and are expected by key. Each value carries its type, so an
  // int 1 would not match a float 1.
  const std::vector<PrefEntry> expected = {{"a", 1}, {"b", std::string("x")}, {"c", 2.f}};
  EXPECT_EQ(prefs.entries(), expected);
  EXPECT_FALSE(prefs.flush());  // nothing to put on a disk
}

TEST(PrefsStore, MovesIntoAnOwningPointer) {
  TempDir dir;
  std::unique_ptr<PrefsStore> owned = PrefsStore::open(dir.path());
  owned->set_int("Currency", 5);
  // The pointer still owns the moved-from store, which is destroyed after the new one, so a
  // moved-from store must remain destructible without disturbing the other.
  PrefsStore moved = std::move(*owned);
  moved.set_int("Currency", 6);
  EXPECT_EQ(moved.get_int("Currency"), 6);
  EXPECT_EQ(moved.database_path(), dir / "prefs.db");
}

}  // namespace
}  // namespace offroad
