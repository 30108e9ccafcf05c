#pragma once
// Small helpers of the ad manager's waterfall: the current tier from its three one-hot
// flags, the tier letters of the console lines, and the common console line.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "ads/AdmobAdsManager.h"

namespace offroad::ad_tiers {

using Tier = AdmobAdsManager::Tier;

inline Tier current(bool high, bool medium, bool low) {
  return high ? Tier::High : medium ? Tier::Medium : low ? Tier::Low : Tier::None;
}
inline void set(bool& high, bool& medium, bool& low, Tier tier) {
  high = tier == Tier::High;
  medium = tier == Tier::Medium;
  low = tier == Tier::Low;
}
inline char letter(Tier tier) { return tier == Tier::High ? 'H' : tier == Tier::Medium ? 'M' : 'L'; }
inline size_t index(Tier tier) { return static_cast<size_t>(tier); }

// "GG >> Admob:" + format key + ":" + step word + "_" + tier letter + "_Ecpm".
inline std::string line(std::string_view key, std::string_view word, Tier tier) {
  return fmt::format("GG >> Admob:{}:{}_{}_Ecpm", key, word, letter(tier));
}

}  // namespace offroad::ad_tiers
