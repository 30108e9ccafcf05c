/*
 * Fills one set of ad-unit ids from settings by building a dotted key for each id from the
 * caller's path, a format word and a tier word. Two nested lambdas do the work, so each format
 * takes a single call that covers its three tiers.
 */
#include "ads/AdmobId.h"

#include <fmt/format.h>

#include "platform/core/settings.h"

namespace offroad {

void AdmobId::read(const Settings& settings, std::string_view path) {
  // With path "ads.units.test", format "banner" and tier "high" the key is
  // "ads.units.test.banner.high". The field's present value is passed as the default, so an absent
  // key leaves it as it was.
  auto take = [&](std::string& field, std::string_view format, std::string_view tier) {
    std::string key = fmt::format("{}.{}.{}", path, format, tier);
    field = settings.get_string(key, field);
  };
  auto trio = [&](std::string_view format, std::string& high, std::string& medium, std::string& low) {
    take(high, format, "high");
    take(medium, format, "medium");
    take(low, format, "low");
  };
  ADMOB_APP_ID = settings.get_string(fmt::format("{}.app_id", path), ADMOB_APP_ID);
  trio("interstitial", ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM, ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
  trio("video", ADMOB_VIDEO_AD_ID_HIGH_ECPM, ADMOB_VIDEO_AD_ID_MEDIUM_ECPM, ADMOB_VIDEO_AD_ID_LOW_ECPM);
  trio("banner", ADMOB_BANNER_AD_ID_HIGH__ECPM, ADMOB_BANNER_AD_ID_MEDIUM__ECPM, ADMOB_BANNER_AD_ID_LOW__ECPM);
  trio("medium_banner", ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
       ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM);
  trio("rewarded", ADMOB_REWARDED_AD_ID_High_ECPM, ADMOB_REWARDED_AD_ID_Medium_ECPM, ADMOB_REWARDED_AD_ID_Low_ECPM);
  trio("rewarded_interstitial", ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM, ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
       ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM);
  trio("app_open", ADMOB_APPOPEN_AD_ID_HIGH_ECPM, ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM, ADMOB_APPOPEN_AD_ID_LOW_ECPM);
}

}  // namespace offroad
