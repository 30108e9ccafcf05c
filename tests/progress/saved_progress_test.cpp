/*
 * Guards the saved-game format and the process-wide flags. The SavedProgress tests write to a
 * PrefsStore of their own and read back through the progress helpers or the raw keys, so both
 * views of a value are compared. They cover defaults, key spelling, separate counters and
 * balances, and the two ways ownership is stored. The last test covers static flags, which live
 * outside the store and need an explicit reset.
 */
#include <gtest/gtest.h>

#include "platform/prefs/prefs_store.h"
#include "progress/progress.h"

namespace offroad {
namespace {

TEST(SavedProgress, AFreshInstallReadsTheDocumentedDefaults) {
  // Being const, the store can be read but not filled, so each value below is a default for an
  // absent key.
  const PrefsStore prefs;
  EXPECT_EQ(prefs.get_int(keys::Currency), 0);
  EXPECT_EQ(progress::money(prefs), 100000.f);
  EXPECT_EQ(prefs.get_int(keys::SelectedModeIndex), 0);  // no mode chosen yet
  EXPECT_EQ(prefs.get_int(keys::SwitchCN), 0);           // steering wheel...
  EXPECT_FALSE(progress::flag_set(prefs, keys::ControlSelected));  // ...not yet applied
  EXPECT_EQ(progress::music_volume(prefs), 1.f);
  EXPECT_EQ(progress::sounds_volume(prefs), 1.f);
  // An absent selection reads as -1 through the garage helper but as 0 through the plain read, so
  // the two calls are not interchangeable.
  EXPECT_EQ(progress::garage_selection(prefs, keys::PaintNo), -1);
  EXPECT_EQ(prefs.get_int(keys::PaintNo), 0);  // the car model's reading of the same key
  EXPECT_EQ(progress::weapon_state_preserve(prefs), 1);
  // An absent gun key reads as 1 here, which is still not the 2 that the garage takes as owned.
  EXPECT_EQ(progress::garage_ownership(prefs, keys::gun_unlocked(0)), 1);
}

TEST(SavedProgress, KeyNamesAreExact) {
  // The expected names are spelt out by hand, odd spellings and the space included, because a
  // changed key would no longer find values saved under the old one. The environment index is
  // appended to "UnlockedLevels1", so 0 gives "UnlockedLevels10".
  const std::pair<std::string, std::string_view> cases[] = {
      {std::string(keys::SelectedLevelIndexNight), "SelectedLevelIndex Night"},
      {keys::unlocked_levels_mode2(0), "UnlockedLevels10"},
      {keys::unlocked_levels_mode2(1), "UnlockedLevels11"},
      {keys::gun_unlocked(5), "Gun5Unlocked"},
      {keys::paint(0), "Paint0"},
      {keys::rim(12), "Rim12"},
      {keys::decal(3), "Decal3"},
      {keys::sensor(1), "Sensor1"},
      {keys::quality_level(2), "QualityLevel2"},
      {keys::vehicle_owned("V8(Clone)"), "V8(Clone)Owned"},
      {keys::vehicle_owned("Jeep Yellow(Clone)"), "Jeep Yellow(Clone)Owned"},
      {std::string(keys::RecomendedTiltSenstivity), "RecomendedTiltSenstivity"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

// Completing a level in the green environment moves only the green counter.
TEST(SavedProgress, ModeTwoProgressIsKeptPerEnvironment) {
  PrefsStore prefs;
  const std::string green = keys::unlocked_levels_mode2(0);
  prefs.set_int(green, prefs.get_int(green) + 5);
  EXPECT_EQ(prefs.get_int("UnlockedLevels10"), 5);
  // The other environment and the two shorter keys, whose names are the beginning of the green
  // one, must stay at zero.
  EXPECT_EQ(prefs.get_int("UnlockedLevels11"), 0);
  EXPECT_EQ(prefs.get_int(keys::UnlockedLevels1), 0);
  EXPECT_EQ(prefs.get_int(keys::UnlockedLevels), 0);
}

TEST(SavedProgress, TheTwoBalancesAreIndependent) {
  PrefsStore prefs;
  prefs.set_int(keys::Currency, prefs.get_int(keys::Currency) + 250);
  EXPECT_EQ(progress::money(prefs), 100000.f);
  // This stores 95000 under the other key, and the 250 coins must not move.
  prefs.set_float(keys::Money, progress::money(prefs) - 5000.f);
  EXPECT_EQ(prefs.get_int(keys::Currency), 250);
}

TEST(SavedProgress, OnlyTwoMeansOwnedInTheGarage) {
  PrefsStore prefs;
  const std::string rim = keys::rim(2);
  EXPECT_FALSE(progress::garage_owned(prefs, rim));  // absent
  // The values on both sides of 2 are tried, and above all 1, which means owned for showroom
  // vehicles but not for garage parts.
  for (int value : {0, 1, 3, -1}) {
    prefs.set_int(rim, value);
    EXPECT_FALSE(progress::garage_owned(prefs, rim)) << value;
  }
  progress::set_garage_owned(prefs, rim);
  EXPECT_EQ(prefs.get_int(rim), 2);
  EXPECT_TRUE(progress::garage_owned(prefs, rim));
}

TEST(SavedProgress, ShowroomOwnershipIsTheCopyNameFlag) {
  PrefsStore prefs;
  EXPECT_FALSE(progress::vehicle_owned(prefs, "V8(Clone)"));
  progress::set_vehicle_owned(prefs, "V8(Clone)", true);
  EXPECT_EQ(prefs.get_int("V8(Clone)Owned"), 1);
  EXPECT_TRUE(progress::vehicle_owned(prefs, "V8(Clone)"));
  EXPECT_FALSE(progress::vehicle_owned(prefs, "V8"));  // the template's name is another key
  progress::set_vehicle_owned(prefs, "V8(Clone)", false);  // the trial reset
  EXPECT_FALSE(progress::vehicle_owned(prefs, "V8(Clone)"));
}

TEST(StaticFlags, StartAtTheirInitialValuesAndResetToThem) {
  // The flags are shared by the whole process, so an earlier test may have changed them; resetting
  // first makes the initial values certain.
  reset_static_flags();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_FALSE(GlobalScripts::Currentplayer_Selectedfortry);
  EXPECT_FALSE(GlobalScripts::Playertried_Selectedfortry);
  EXPECT_TRUE(Constants::triedvehicleindexs.empty());
  EXPECT_FALSE(Constants::GamePlay);
  EXPECT_EQ(Constants::SelectedMode, "R_F_Race");
  EXPECT_EQ(Constantss::adsRemoteConfigStatus, "1");

  // Each flag gets a value different from its initial one, so a flag that the reset forgets shows
  // up in the second round of checks.
  GlobalScripts::CurrLevelIndex = 4;
  GlobalScripts::Currentplayer_Selectedfortry = true;
  GlobalScripts::Playertried_Selectedfortry = true;
  Constants::triedvehicleindexs = {2, 5};
  Constants::GamePlay = true;
  Constants::SelectedMode = "M_Race";
  Constantss::adsRemoteConfigStatus = "0";
  reset_static_flags();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_FALSE(GlobalScripts::Currentplayer_Selectedfortry);
  EXPECT_FALSE(GlobalScripts::Playertried_Selectedfortry);
  EXPECT_TRUE(Constants::triedvehicleindexs.empty());
  EXPECT_FALSE(Constants::GamePlay);
  EXPECT_EQ(Constants::SelectedMode, "R_F_Race");
  EXPECT_EQ(Constantss::adsRemoteConfigStatus, "1");
}

}  // namespace
}  // namespace offroad
