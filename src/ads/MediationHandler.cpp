/*
 * Holds the shared part of the ad facade: resetting the static load states, finding the facade in
 * the scenes, and short wrappers that forward to the virtual operations, so an implementation's
 * overrides do the real work.
 */
#include "ads/MediationHandler.h"

#include "platform/core/engine.h"

namespace offroad {

// The slots are static and outlive any one handler, so a later handler sees the old states until
// this runs.
void MediationHandler::reset_status_slots() {
  for (AdLoadingStatus* slot : {&iAdStatus, &smallBannerStatus, &smallAdaptiveBannerStatus, &smallSmartBannerStatus,
                                &mediumBannerStatus, &vAdStatus, &rAdStatus, &riAdStatus, &aoAdStatus})
    *slot = AdLoadingStatus::NotLoaded;
}

// Inactive objects are included so that a component waking while the facade is disabled still gets
// it.
MediationHandler* MediationHandler::find(const Engine& engine) {
  return engine.find_object_of_type<MediationHandler>(/*include_inactive=*/true);
}

void MediationHandler::ShowSbanner(BannerPosition position) { ShowSmallBanner(position); }
void MediationHandler::ShowMbanner(BannerPosition position) { ShowMediumBanner(position); }
void MediationHandler::hideSmallBanner() { HideSmallBannerEvent(); }
void MediationHandler::HideSmallAdaptiveBanner() { HideSmallAdaptiveBannerEvent(); }
void MediationHandler::hideMediumBanner() { HideMediumBannerEvent(); }

void MediationHandler::showRewardedVideoAd(RewardUserDelegate callback) {
  if (IsRewardedInterstitialAdReady())
    ShowRewardedInterstitialAd(std::move(callback));
  else
    LoadRewardedInterstitial();
}

}  // namespace offroad
