/*
 * Builds the composite preference keys by formatting the prefix and suffix constants around a
 * number or name. Indices are not range-checked, so a wrong one simply names a different key.
 */
#include "progress/pref_keys.h"

#include <fmt/format.h>

namespace offroad::keys {

std::string unlocked_levels_mode2(int environment) {
  return fmt::format("{}{}", UnlockedLevels1, environment);
}
// The index sits between the two constants: 3 gives "Gun3Unlocked".
std::string gun_unlocked(int index) {
  return fmt::format("{}{}{}", GunPrefix, index, UnlockedSuffix);
}
std::string paint(int index) { return fmt::format("{}{}", PaintPrefix, index); }
std::string rim(int index) { return fmt::format("{}{}", RimPrefix, index); }
std::string decal(int index) { return fmt::format("{}{}", DecalPrefix, index); }
std::string sensor(int index) { return fmt::format("{}{}", SensorPrefix, index); }
std::string quality_level(int index) { return fmt::format("{}{}", QualityLevelPrefix, index); }
std::string vehicle_owned(std::string_view showroom_copy_name) {
  return fmt::format("{}{}", showroom_copy_name, OwnedSuffix);
}

}  // namespace offroad::keys
