#pragma once
// The ad manager: the one implementation of the ad facade. It lives on the survive-loads
// object "AdsManager" of the first scene and fills every ad format from three ad units of
// falling value (High, Medium, Low eCPM) through one waterfall: request the current tier;
// on no fill step down a tier and request again at once; after Low fails return to High
// and wait for the next request. Every step is logged ("GG >> Admob:...") and reported as
// telemetry (AdmobGA_Helper).
//
// Start-up: on wake it picks the test or the production ad-unit ids (settings
// "ads.units.*", "ads.enable_test_ads") and starts the game analytics; on its first frame it
// starts the ads SDK when the player has consented ("GDPRConsentAd" = 1), otherwise the
// consent screen calls initAdmob(). When the SDK reports its own adapter ready the manager
// is initialised and requests a rewarded interstitial, a small and a medium banner.
//
// Threads: the SDK raises its events on its own threads; the manager only queues their
// work to the main thread, where every state change happens. The rewarded interstitial's
// load completion stores the ad on the SDK's thread, under a lock.
//
// Tier flags, fallback events, loaded flags and the pending reward live for the whole run
// (static); reset_static_state() puts them back (tests).
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobGAEvents.h"
#include "ads/AdmobId.h"
#include "ads/FallbackEvent.h"
#include "ads/MediationHandler.h"
#include "platform/ads_sdk/ad_types.h"

namespace offroad {

class AdNetwork;
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;

// When a format's next waterfall may start (see AdmobAdsManager::Backoff).
struct AdWaterfallBackoff {
  static constexpr double kFirst = 2;
  static constexpr double kMax = 64;
  double not_before = -1;
  double delay = kFirst;
};

class AdmobAdsManager : public MediationHandler {
 public:
  using MediumECPM = std::function<void()>;  // every fallback hook takes and returns nothing

  // --- Settings ---
  bool enableTestAds = false;
  AdmobId AndroidAdmob_ID;
  AdmobId TestAdmob_ID;

  // --- Run-time ---
  AdmobId ADMOB_ID;
  bool isAdmobInitialized = false;
  static inline RewardUserDelegate NotifyReward;

  // Ad objects (owned here; SDK handles).
  std::shared_ptr<InterstitialAd> interstitial, interstitial2, interstitial3;
  std::shared_ptr<InterstitialAd> videoAd, videoAd2, videoAd3;
  std::shared_ptr<BannerView> SmallBanner_High_ECPM, SmallBanner_Medium_ECPM, SmallBanner_Low_ECPM;
  std::shared_ptr<BannerView> SmallAdaptiveBannerhighEcpm, SmallAdaptiveBannerMediumEcpm, SmallAdaptiveBannerLowEcpm;
  std::shared_ptr<BannerView> SmallSmartBannerHighEcpm, SmallSmartBannermediumEcpm, SmallSmartBannerLowEcpm;
  std::shared_ptr<BannerView> MediumBannerHighEcpm, MediumBannerMediumEcpm, MediumBannerLowEcpm;
  std::shared_ptr<RewardedAd> rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm, rewardBasedVideoLowEcpm;
  // Written by the SDK's load completion: read them through rewarded_interstitial_slot().
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAdHighECPM, rewardedInterstitialAdMediumECPM,
      rewardedInterstitialAdLowECPM;

  // Current tiers (one-hot, High at start).
  static inline bool Interstitial_High = true, Interstitial_Medium = false, Interstitial_Low = false;
  static inline bool Video_High_Ecpm = true, Video_Medium_Ecpm = false, Video_Low_Ecpm = false;
  static inline bool SmallBanner_High_Ecpm = true, SmallBanner_Medium_Ecpm = false, SmallBanner_LowEcpm = false;
  static inline bool smallAdaptiveBanner_High_Ecpm = true, SmallAdaptiveBanner_Medium_Ecpm = false,
                     SmallAdaptiveBanner_Low_Ecpm = false;
  static inline bool SmallSmartBanner_High_Ecpm = true, SmallSmartBanner_Medium_Ecpm = false, SmallSmartBanner_Low_Ecpm = false;
  static inline bool MediumBanner_High_Ecpm = true, MediumBanner_Medium_Ecpm = false, MediumBanner_Low_Ecpm = false;
  static inline bool RewardVideo_High_ECPM = true, RewardVideo_Medium_Ecpm = false, RewardVideo_Low_Ecpm = false;
  static inline bool RewardInterstitial_High_ECPM = true, RewardInterstitial_Medium_Ecpm = false,
                     RewardInterstitial_Low_Ecpm = false;

  // Fallback events (Medium, Low) per format.
  static inline FallbackEvent mediumECPM, lowEcpm;
  static inline FallbackEvent videomediumEcpm, videoLowEcpm;
  static inline FallbackEvent SmallBannerMediumECPM, SmallBannerLowEcpm;
  static inline FallbackEvent SmallAdaptivebannerMediumEcpm, SmallAdaptivebannerLowEcpm;
  static inline FallbackEvent SmallsmartBannermediumEcpm, SmallsmartBannerLowEcpm;
  static inline FallbackEvent MediumbannerMediumEcpm, MediumbannerLowEcpm;
  static inline FallbackEvent RewardVideoMediumECPM, RewardVideoLowECPM;
  static inline FallbackEvent RewardInterstitialMediumECPM, RewardInterstitialLowECPM;

  // Loaded flags of the banners and the rewarded interstitial tiers.
  static inline bool isSmallBannerLoaded = false, isMediumBannerLoaded = false;
  static inline bool isSmallAdaptiveBannerLoaded = false, isSmallSmartBannerLoaded = false;
  static inline bool rewardedInterstitialHighECPMLoaded = false, rewardedInterstitialMediumECPMLoaded = false,
                     rewardedInterstitialLowECPMLoaded = false;  // under rewarded_interstitial_mutex()

  // Back to a fresh run: tiers at High, events empty, flags clear, status slots NotLoaded.
  static void reset_static_state();

  AdmobAdsManager();
  ~AdmobAdsManager() override;

  // --- Component ---
  void awake() override;
  void start() override;
  void on_destroy() override;

  // --- Start-up (Part of the manager beyond the facade) ---
  void initAdmob();
  void Init();
  void initializeGA();
  void MediationAdapterConsent(const std::string& AdapterClassname);
  void CreateAdsObjects();
  void checkAppOpenFromRemoteConfig() {}
  void hideLoading() {}

  // --- Facade ---
  bool IsRewardedAdReady() override;
  bool IsRewardedInterstitialAdReady() override;
  bool IsMediumBannerReady() override { return isMediumBannerLoaded; }
  bool IsSmallBannerReady() override { return isSmallBannerLoaded; }
  bool IsSmallAdaptiveBannerReady() override { return isSmallAdaptiveBannerLoaded; }
  bool IsSmallSmartBannerReady() override { return isSmallSmartBannerLoaded; }
  bool IsVideoAdReady() override;
  bool IsInterstitialAdReady() override;

  void LoadSmallBanner() override;
  void LoadMediumBanner() override;
  void LoadSmallAdaptiveBanner() override;
  void LoadSmallSmartBanner();
  void LoadInterstitial() override;
  void LoadVideo() override;
  void LoadRewardedVideo() override;
  void LoadRewardedInterstitial() override;

  void ShowInterstitial(const std::string& placement = {}) override;
  void ShowVideo() override;
  void ShowSmallBanner(BannerPosition position) override;
  void ShowSmallAdaptiveBanner(BannerPosition position) override;
  void ShowSmallSmartBanner(BannerPosition position) override;
  void ShowMediumBanner(BannerPosition position) override;
  void HideSmallBannerEvent() override;
  void HideSmallAdaptiveBannerEvent() override;
  void HideSmallSmartBannerEvent() override;
  void HideMediumBannerEvent() override;
  void ShowRewardedVideo(RewardUserDelegate callback) override;
  void ShowRewardedInterstitialAd(RewardUserDelegate callback) override;

  void ShowRewardedVideoBtnEvent();
  void EventGiveReward();
  void userEarnedRewardCallback(const AdReward& reward);

  enum class Tier { High = 0, Medium = 1, Low = 2, None = 3 };
  // After every tier of a format has failed, a new waterfall starts no sooner than this
  // (real seconds; doubles with each empty waterfall up to kMaxBackoffSeconds, and a fill
  // resets it), so screens that ask often do not hammer an empty network.
  static constexpr double kFirstBackoffSeconds = AdWaterfallBackoff::kFirst;
  static constexpr double kMaxBackoffSeconds = AdWaterfallBackoff::kMax;
  using Backoff = AdWaterfallBackoff;

  // The ads SDK this manager talks to (null before one is installed).
  AdNetwork* network() const;
  // Device online: carrier data or local area network, asked afresh each time.
  bool online() const;

 private:
  struct BannerFormat;
  Handle<AdmobAdsManager> self() { return Handle<AdmobAdsManager>(this); }
  // Queues work of an SDK event onto the main thread (from any thread).
  static void queue(AdNetwork* network, Handle<AdmobAdsManager> self, std::function<void(AdmobAdsManager&)> work);
  double real_now() const;
  bool backing_off(Backoff& backoff, std::string_view key);
  void waterfall_emptied(Backoff& backoff);

  void OnInitializationComplete(const AdapterStatusMap& report);

  // Interstitial and video (the video is the same format with its own units).
  struct InterstitialFormat;
  void LoadInterstitialFormat(InterstitialFormat& f);
  void ShowInterstitialFormat(InterstitialFormat& f, bool check_initialised, bool offline_branch);
  bool InterstitialFormatReady(InterstitialFormat& f);
  void BindInterstitialFormatEvents(InterstitialFormat& f, Tier tier);
  void OnInterstitialFormatLoaded(InterstitialFormat& f, Tier tier);
  void OnInterstitialFormatFailed(InterstitialFormat& f, Tier tier, const AdError& error);
  void OnInterstitialFormatOpening(InterstitialFormat& f, Tier tier);
  void OnInterstitialFormatClosed(InterstitialFormat& f, Tier tier);
  InterstitialFormat& interstitial_format();
  InterstitialFormat& video_format();

  // Banners.
  void LoadBanner(BannerFormat& f);
  void ShowBanner(BannerFormat& f, BannerPosition position);
  void HideBanner(BannerFormat& f);
  void BindBannerEvents(BannerFormat& f, Tier tier, const std::shared_ptr<BannerView>& view);
  void OnBannerLoaded(BannerFormat& f, Tier tier);
  void OnBannerFailed(BannerFormat& f, Tier tier, const AdError& error);
  void OnBannerOpening(BannerFormat& f, Tier tier);
  void OnBannerClosed(BannerFormat& f, Tier tier);
  void OnBannerClicked(BannerFormat& f, Tier tier);
  BannerFormat& small_banner();
  BannerFormat& adaptive_banner();
  BannerFormat& smart_banner();
  BannerFormat& medium_banner();

  // Rewarded interstitial.
  // What the SDK's threads may touch of the manager, alive as long as they need it.
  struct Life {
    bool alive = true;                      // under rewarded_interstitial_mutex()
    std::atomic<bool> reward_earned{false};  // the rewarded interstitial on screen was watched to its end
  };
  static void RewardedInterstitialLoadCompleted(const std::shared_ptr<Life>& life, AdNetwork* sdk, Handle<AdmobAdsManager> me,
                                                AdmobAdsManager* manager, Tier tier, std::shared_ptr<RewardedInterstitialAd> ad,
                                                std::optional<AdError> error);
  void OnRewardedInterstitialFailed(Tier tier, const AdError& error);
  void OnRewardedInterstitialFailedToPresent(Tier tier);
  void OnRewardedInterstitialPresented(Tier tier);
  void OnRewardedInterstitialPaid(Tier tier);
  void OnRewardedInterstitialDismissed(Tier tier);

  // Rewarded video.
  void BindRewardedEvents(Tier tier, const std::shared_ptr<RewardedAd>& ad);
  void OnRewardedLoaded(Tier tier);
  void OnRewardedFailed(Tier tier, const AdError& error);
  void OnRewardedOpening(Tier tier);
  void OnRewardedFailedToShow(Tier tier);
  void OnRewardedEarned(Tier tier);
  void OnRewardedClosed(Tier tier);

  static inline Backoff interstitial_backoff_, video_backoff_, rewarded_backoff_, rewarded_interstitial_backoff_;
  static inline Backoff small_banner_backoff_, adaptive_banner_backoff_, smart_banner_backoff_, medium_banner_backoff_;

  std::unique_ptr<InterstitialFormat> interstitial_format_, video_format_;
  std::unique_ptr<BannerFormat> small_banner_, adaptive_banner_, smart_banner_, medium_banner_;
  // Ad objects whose handlers are attached (handlers are attached once per object).
  std::vector<uint64_t> bound_;  // by serial: a new object may reuse an old one's address
  bool bound(uint64_t serial);
  // The rewarded interstitial slot of a tier and its loaded flag (lock held by the caller).
  std::shared_ptr<RewardedInterstitialAd>& rewarded_interstitial_slot(Tier tier);
  static bool& rewarded_interstitial_loaded(Tier tier);
  static std::mutex& rewarded_interstitial_mutex();
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
  bool started_ = false;
};

}  // namespace offroad
