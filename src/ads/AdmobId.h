#pragma once
// The ad-unit identifiers of one set (production or test), read from the settings
// "ads.units.production" / "ads.units.test":
//   {"app_id": "...", "interstitial": {"high": "...", "medium": "...", "low": "..."},
//    "video": {...}, "banner": {...}, "medium_banner": {...}, "rewarded": {...},
//    "rewarded_interstitial": {...}, "app_open": {...}}
#include <string>
#include <string_view>

namespace offroad {

class Settings;

struct AdmobId {
  std::string ADMOB_APP_ID;
  std::string ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM, ADMOB_INTERTITIAL_AD_ID_LOW_ECPM;
  std::string ADMOB_VIDEO_AD_ID_HIGH_ECPM, ADMOB_VIDEO_AD_ID_MEDIUM_ECPM, ADMOB_VIDEO_AD_ID_LOW_ECPM;
  std::string ADMOB_BANNER_AD_ID_HIGH__ECPM, ADMOB_BANNER_AD_ID_MEDIUM__ECPM, ADMOB_BANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM, ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_REWARDED_AD_ID_High_ECPM, ADMOB_REWARDED_AD_ID_Medium_ECPM, ADMOB_REWARDED_AD_ID_Low_ECPM;
  std::string ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM, ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
      ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM;
  std::string ADMOB_APPOPEN_AD_ID_HIGH_ECPM, ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM, ADMOB_APPOPEN_AD_ID_LOW_ECPM;

  // Fills the fields the settings name under `path`; the others keep their value.
  void read(const Settings& settings, std::string_view path);
};

}  // namespace offroad
