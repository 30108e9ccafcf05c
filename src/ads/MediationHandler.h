#pragma once
// The face of the advertising layer that game code sees. An abstract component: the one
// long-lived ad manager implements it, is created in the first scene and survives every
// scene change. Game components find it with MediationHandler::find() when they wake,
// tolerate its absence (skip the call) and catch what a call throws (see guarded_ad_call.h).
//
// Until the ads SDK has reported ready, an implementation does nothing on load and show,
// answers false to readiness queries and has nothing to hide; no operation throws when an
// ad is not available.
#include <functional>
#include <string>

#include "ads/AdLoadingStatus.h"
#include "ads/BannerPosition.h"
#include "platform/core/component.h"

namespace offroad {

class Engine;

class MediationHandler : public Component {
 public:
  // The signal to give the reward now. Always run on the main thread.
  using RewardUserDelegate = std::function<void()>;

  // Load status of each format, shared by the whole run. Only the implementation reads
  // and writes them; game code does not consult them.
  static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus vAdStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus riAdStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus aoAdStatus = AdLoadingStatus::NotLoaded;  // app-open: never written

  // Every slot back to NotLoaded (a fresh run, tests).
  static void reset_status_slots();

  // The first ad facade of the loaded scenes (the persistent scene included), active or
  // not; null when there is none.
  static MediationHandler* find(const Engine& engine);

  // --- Readiness ---
  virtual bool IsRewardedAdReady() = 0;
  virtual bool IsRewardedInterstitialAdReady() = 0;
  virtual bool IsMediumBannerReady() = 0;
  virtual bool IsSmallBannerReady() = 0;
  virtual bool IsSmallAdaptiveBannerReady() = 0;
  virtual bool IsSmallSmartBannerReady() = 0;
  virtual bool IsVideoAdReady() = 0;
  virtual bool IsInterstitialAdReady() = 0;

  // --- Loading ---
  virtual void LoadSmallBanner() = 0;
  virtual void LoadMediumBanner() = 0;
  virtual void LoadSmallAdaptiveBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadVideo() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void LoadRewardedInterstitial() = 0;
  virtual void LoadAppOpenAd() {}

  // --- Showing and hiding ---
  // The placement text is for the caller's bookkeeping only; every placement behaves alike.
  virtual void ShowInterstitial(const std::string& placement = {}) = 0;
  virtual void ShowVideo() = 0;
  virtual void ShowSmallBanner(BannerPosition position) = 0;
  virtual void ShowSmallAdaptiveBanner(BannerPosition position) = 0;
  virtual void ShowSmallSmartBanner(BannerPosition position) = 0;
  virtual void ShowMediumBanner(BannerPosition position) = 0;
  virtual void HideSmallBannerEvent() = 0;
  virtual void HideSmallAdaptiveBannerEvent() = 0;
  virtual void HideSmallSmartBannerEvent() = 0;
  virtual void HideMediumBannerEvent() = 0;
  // The callback runs when the user earns the reward.
  virtual void ShowRewardedVideo(RewardUserDelegate callback) = 0;
  // The callback runs when the ad is dismissed.
  virtual void ShowRewardedInterstitialAd(RewardUserDelegate callback) = 0;
  virtual void ShowAppOpenAd() {}
  virtual void SHowBannerAfterAppOpenAd() {}
  virtual void showLoading() {}

  // --- Conveniences (the same for every implementation) ---
  void ShowSbanner(BannerPosition position);
  void ShowMbanner(BannerPosition position);
  void hideSmallBanner();
  void HideSmallAdaptiveBanner();
  void hideMediumBanner();
  // The entry point of every "watch an ad for a reward" button. Despite its name it serves
  // the rewarded interstitial: shows one when ready, otherwise asks for one to load and
  // drops the callback (the caller does not wait for it).
  void showRewardedVideoAd(RewardUserDelegate callback);
};

}  // namespace offroad
