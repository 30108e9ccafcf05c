/*
 * Reads the progress keys with the absent values declared in the header, and reads and writes
 * ownership in its two encodings. Garage items count as owned at 2 and go through
 * garage_ownership, while showroom vehicles are flags that count at 1 and go through flag_set. An
 * item's key must stay with its own pair of functions, because a garage value of 2 is not a set
 * flag.
 */
#include "progress/progress_prefs.h"

#include "progress/pref_keys.h"

namespace offroad::progress {

float money(const PrefsStore& prefs) { return prefs.get_float(keys::Money, MoneyAbsent); }
float music_volume(const PrefsStore& prefs) {
  return prefs.get_float(keys::MusicVolume, VolumeAbsent);
}
float sounds_volume(const PrefsStore& prefs) {
  return prefs.get_float(keys::SoundsVolume, VolumeAbsent);
}

int garage_ownership(const PrefsStore& prefs, std::string_view key) {
  return prefs.get_int(key, GarageNotOwned);
}
// Tests for exactly 2, so a stored 0 or 3 reads as not owned, just like 1.
bool garage_owned(const PrefsStore& prefs, std::string_view key) {
  return garage_ownership(prefs, key) == GarageOwned;
}
void set_garage_owned(PrefsStore& prefs, std::string_view key) {
  prefs.set_int(key, GarageOwned);
}

int garage_selection(const PrefsStore& prefs, std::string_view key) {
  return prefs.get_int(key, GarageNoSelection);
}
int weapon_state_preserve(const PrefsStore& prefs) {
  return prefs.get_int(keys::WeaponStatePreserve, WeaponStatePreserveAbsent);
}

bool flag_set(const PrefsStore& prefs, std::string_view key) { return prefs.get_int(key) == 1; }
bool vehicle_owned(const PrefsStore& prefs, std::string_view showroom_copy_name) {
  return flag_set(prefs, keys::vehicle_owned(showroom_copy_name));
}
// Taking a vehicle back stores 0 and leaves the key in place; flag_set then reports it as not
// owned.
void set_vehicle_owned(PrefsStore& prefs, std::string_view showroom_copy_name, bool owned) {
  prefs.set_int(keys::vehicle_owned(showroom_copy_name), owned ? 1 : 0);
}

}  // namespace offroad::progress
