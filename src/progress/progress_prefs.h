#pragma once
// Typed reads of the saved-progress keys whose absent value is not the store's 0, and of
// the two kinds of ownership flag. Everything else reads the store directly with the
// key names of pref_keys.h and the default 0.
#include <string_view>

#include "platform/prefs/prefs_store.h"

namespace offroad::progress {

inline constexpr float MoneyAbsent = 100000.f;   // "Money", the garage balance
inline constexpr float VolumeAbsent = 1.f;       // "MusicVolume", "SoundsVolume"
inline constexpr int GarageNotOwned = 1;         // what an absent garage ownership key reads
inline constexpr int GarageOwned = 2;            // garage ownership keys: only 2 is owned
inline constexpr int GarageNoSelection = -1;     // "PaintNo" ... "SensorNo" in the garage
inline constexpr int WeaponStatePreserveAbsent = 1;  // 2 once the garage has opened

float money(const PrefsStore& prefs);
float music_volume(const PrefsStore& prefs);
float sounds_volume(const PrefsStore& prefs);

// Garage ownership ("Gun" + i + "Unlocked", "Paint" + i, ..., "AllCarsUnlocked"): the raw
// value (1 when absent) and whether it means owned (2; absent and 1 do not).
int garage_ownership(const PrefsStore& prefs, std::string_view key);
bool garage_owned(const PrefsStore& prefs, std::string_view key);
void set_garage_owned(PrefsStore& prefs, std::string_view key);

// The garage's reading of "PaintNo", "RimNo", "DecalNo", "SensorNo": -1 when absent. (The
// car model reads the same keys with the default 0.)
int garage_selection(const PrefsStore& prefs, std::string_view key);
int weapon_state_preserve(const PrefsStore& prefs);

// Int flags where 1 = set ("ControlSelected", "GDPRConsentAd", "RewardedCarGiven", ...).
bool flag_set(const PrefsStore& prefs, std::string_view key);
// A showroom vehicle is owned when its copy name + "Owned" holds 1.
bool vehicle_owned(const PrefsStore& prefs, std::string_view showroom_copy_name);
void set_vehicle_owned(PrefsStore& prefs, std::string_view showroom_copy_name, bool owned);

}  // namespace offroad::progress
