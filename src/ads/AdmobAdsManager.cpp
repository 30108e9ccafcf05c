/*
 * Starts the ads SDK for the game, creates its interstitial and rewarded ads in three price tiers,
 * and spaces out repeated load attempts. awake picks the unit ids, then start or a later initAdmob
 * call runs Init. The SDK answers on its own thread, so the report is queued to the main thread,
 * where OnInitializationComplete makes the first loads and then creates the ad objects. Queued
 * work reaches the manager through a handle, so it is dropped if the manager has gone by then.
 * Failures during start-up are logged and the game goes on without ads.
 */
#include "ads/AdmobAdsManager.h"

#include <exception>

#include <fmt/format.h>

#include "ads/AdmobGA_Helper.h"
#include "ads/ad_formats.h"
#include "ads/ad_tiers.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/analytics_sdk/game_analytics_service.h"
#include "platform/core/engine.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

using ad_tiers::Tier;

// Puts the shared ad state back to its starting values: for each format the high tier is marked
// and the medium and low ones are not. Clearing the fallback events also drops handlers that were
// added earlier.
void AdmobAdsManager::reset_static_state() {
  NotifyReward = nullptr;
  for (bool* high : {&Interstitial_High, &Video_High_Ecpm, &SmallBanner_High_Ecpm, &smallAdaptiveBanner_High_Ecpm,
                     &SmallSmartBanner_High_Ecpm, &MediumBanner_High_Ecpm, &RewardVideo_High_ECPM, &RewardInterstitial_High_ECPM})
    *high = true;
  for (bool* other : {&Interstitial_Medium, &Interstitial_Low, &Video_Medium_Ecpm, &Video_Low_Ecpm, &SmallBanner_Medium_Ecpm,
                      &SmallBanner_LowEcpm, &SmallAdaptiveBanner_Medium_Ecpm, &SmallAdaptiveBanner_Low_Ecpm,
                      &SmallSmartBanner_Medium_Ecpm, &SmallSmartBanner_Low_Ecpm, &MediumBanner_Medium_Ecpm,
                      &MediumBanner_Low_Ecpm, &RewardVideo_Medium_Ecpm, &RewardVideo_Low_Ecpm, &RewardInterstitial_Medium_Ecpm,
                      &RewardInterstitial_Low_Ecpm, &isSmallBannerLoaded, &isMediumBannerLoaded, &isSmallAdaptiveBannerLoaded,
                      &isSmallSmartBannerLoaded})
    *other = false;
  {
    // These three flags are guarded by the mutex that on_destroy also takes. The inner block
    // releases it before the events are cleared.
    std::lock_guard lock(rewarded_interstitial_mutex());
    rewardedInterstitialHighECPMLoaded = rewardedInterstitialMediumECPMLoaded = rewardedInterstitialLowECPMLoaded = false;
  }
  for (FallbackEvent* e : {&mediumECPM, &lowEcpm, &videomediumEcpm, &videoLowEcpm, &SmallBannerMediumECPM, &SmallBannerLowEcpm,
                           &SmallAdaptivebannerMediumEcpm, &SmallAdaptivebannerLowEcpm, &SmallsmartBannermediumEcpm,
                           &SmallsmartBannerLowEcpm, &MediumbannerMediumEcpm, &MediumbannerLowEcpm, &RewardVideoMediumECPM,
                           &RewardVideoLowECPM, &RewardInterstitialMediumECPM, &RewardInterstitialLowECPM})
    e->Clear();
  // A fresh Backoff clears both the waiting time and the doubled delay, so the next failure starts
  // from the shortest wait again.
  for (Backoff* b : {&interstitial_backoff_, &video_backoff_, &rewarded_backoff_, &rewarded_interstitial_backoff_,
                     &small_banner_backoff_, &adaptive_banner_backoff_, &smart_banner_backoff_, &medium_banner_backoff_})
    *b = Backoff{};
  reset_status_slots();
}

// A function-local static is created on first use, and C++ makes that safe between threads. All
// managers share this one mutex.
std::mutex& AdmobAdsManager::rewarded_interstitial_mutex() {
  static std::mutex mutex;
  return mutex;
}

// --- Life ------------------------------------------------------------------------------

AdmobAdsManager::AdmobAdsManager() = default;
AdmobAdsManager::~AdmobAdsManager() = default;

void AdmobAdsManager::awake() {
  // Keeps the manager across scene changes, so the SDK's later answers still find it.
  engine().dont_destroy_on_load(game_object());
  const Settings& settings = engine().settings();
  AndroidAdmob_ID.read(settings, "ads.units.production");
  TestAdmob_ID.read(settings, "ads.units.test");
  // The current value is passed as the default, so a missing setting leaves it unchanged.
  enableTestAds = settings.get<bool>("ads.enable_test_ads", enableTestAds);
  // The choice is made once, here. Changing enableTestAds afterwards does not switch the ids by
  // itself, and CreateAdsObjects relies on this having run.
  ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;
  initializeGA();
}

void AdmobAdsManager::start() {
  // The manager's first frame: with the player's consent the SDK starts now; without it,
  // the consent screen calls initAdmob once the player agrees.
  if (progress::get_int(engine(), keys::GDPRConsentAd, 0) != 1) return;
  // Init throws when the run has no ads SDK. Catching it here lets the game carry on without ads.
  try {
    Init();
  } catch (const std::exception& e) {
    Logging::Log("E_Admob_Initialization");
    Logging::Log(fmt::format("ex-{}", e.what()));
  }
}

void AdmobAdsManager::on_destroy() {
  // Nothing the SDK raises later may reach a manager that is gone: the queued work holds
  // a handle that reads empty now. Let go of the ads so their views leave the screen.
  std::lock_guard lock(rewarded_interstitial_mutex());
  // Changed under the same lock as the ads below, so another thread holding the mutex sees either
  // a living manager with its ads or a dead one without them.
  life_->alive = false;
  rewardedInterstitialAdHighECPM.reset();
  rewardedInterstitialAdMediumECPM.reset();
  rewardedInterstitialAdLowECPM.reset();
}

void AdmobAdsManager::initializeGA() {
  try {
    // The analytics service is optional: with none registered nothing happens.
    if (auto* game = engine().services().get<GameAnalyticsService>()) game->initialize();
  } catch (const std::exception& e) {
    Logging::Log("E_GA_Initialization");
    Logging::Log(fmt::format("ex-{}", e.what()));
  }
}

// Does not look at the stored consent, unlike start, so the caller must already have the player's
// agreement.
void AdmobAdsManager::initAdmob() {
  try {
    Init();
  } catch (const std::exception& e) {
    Logging::Log("E_Admob_Initialization");
    Logging::Log(fmt::format("ex-{}", e.what()));
  }
}

AdNetwork* AdmobAdsManager::network() const { return AdNetwork::of(engine()); }

bool AdmobAdsManager::online() const {
  NetworkReachability r = engine().app().internet_reachability();
  return r == NetworkReachability::ReachableViaCarrierDataNetwork || r == NetworkReachability::ReachableViaLocalAreaNetwork;
}

double AdmobAdsManager::real_now() const { return engine().time().realtime_since_startup; }

// Uses no manager when called, so it can run on the SDK's thread. The handle is resolved when the
// work runs, not when it is queued, so a manager destroyed in between is simply skipped. A null
// network drops the work.
void AdmobAdsManager::queue(AdNetwork* network, Handle<AdmobAdsManager> self, std::function<void(AdmobAdsManager&)> work) {
  if (!network) return;
  network->execute_in_update([self, work = std::move(work)] {
    if (AdmobAdsManager* manager = self.get()) work(*manager);
  });
}

// Tells whether this serial was seen before and records it if not: the first call with 7 returns
// false, the next true. That lets a caller do something once per ad object.
bool AdmobAdsManager::bound(uint64_t serial) {
  for (uint64_t b : bound_)
    if (b == serial) return true;
  // Keeps at most 65 serials: at 65 the oldest is removed before the new one is added. A forgotten
  // serial would count as new again.
  if (bound_.size() > 64) bound_.erase(bound_.begin());  // old objects are long gone
  bound_.push_back(serial);
  return false;
}

// True means the caller should not load yet. not_before is a moment on the real_now clock, not a
// duration, and reaching it exactly ends the wait.
bool AdmobAdsManager::backing_off(Backoff& backoff, std::string_view key) {
  if (real_now() >= backoff.not_before) return false;
  Logging::Log(fmt::format("GG >> Admob:{}:BackingOff {:.0f}s", key, backoff.not_before - real_now()));
  return true;
}

// Waits the current delay, then doubles it for the next time up to kMaxBackoffSeconds. A delay of
// 5 would give waits of 5, 10 and 20 seconds, as long as the cap is higher.
void AdmobAdsManager::waterfall_emptied(Backoff& backoff) {
  backoff.not_before = real_now() + backoff.delay;
  backoff.delay = std::min(backoff.delay * 2, kMaxBackoffSeconds);
}

// --- Start-up --------------------------------------------------------------------------

void AdmobAdsManager::Init() {
  AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
  AdNetwork* sdk = network();
  // Both callers, start and initAdmob, catch this and log it.
  if (!sdk) throw std::runtime_error("no ads SDK in this run");
  Handle<AdmobAdsManager> me = self();
  // Captures the handle instead of this, because the answer may come after the manager is
  // destroyed. The queued work takes its own copy of the report, since the reference may not
  // outlive the callback.
  sdk->initialize([sdk, me](const AdapterStatusMap& report) {
    // On the SDK's thread: the two lines that say the report came, then the work of the
    // report on the main thread, where the manager's state is kept.
    Logging::Log("GG >> Admob:Initialization attempt");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
    queue(sdk, me, [report](AdmobAdsManager& m) { m.OnInitializationComplete(report); });
  });
}

void AdmobAdsManager::OnInitializationComplete(const AdapterStatusMap& report) {
  for (const auto& [name, status] : report) {
    if (status.state == AdapterState::NotReady) {
      Logging::Log(fmt::format("GG >> Adapter: {} not ready.Name={}", status.description, name));
      if (online() && name.find("MobileAds") != std::string::npos)
        AdmobGA_Helper::GA_Log(AdmobGAEvents::AdaptersNotInitialized);
      else
        AdmobGA_Helper::GA_Log(AdmobGAEvents::AdaptersNotInitializedWithOutInternet);
    } else {
      Logging::Log(fmt::format("GG >> Adapter: {} is initialized.", name));
      AdmobGA_Helper::GA_Log(AdmobGAEvents::Initialized);
      MediationAdapterConsent(name);
    }
  }
  // Runs after the whole report has been walked. The flag is set by MediationAdapterConsent, so
  // without a ready adapter whose name matches, now or in an earlier report, no ad objects are
  // created.
  if (isAdmobInitialized) CreateAdsObjects();
}

// Matches part of the name, since adapters are reported by full class name. An adapter matching
// neither text changes nothing.
void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  auto first_loads = [this] {
    isAdmobInitialized = true;
    LoadRewardedInterstitial();
    LoadSmallBanner();
    LoadMediumBanner();
  };
  if (AdapterClassname.find("MobileAds") != std::string::npos) {
    Logging::Log("GG >> Admob consent is send");
    first_loads();
  }
  if (AdapterClassname.find("ExampleClass") != std::string::npos) {
    Logging::Log("GG >> Admob consent is send");
    first_loads();
  }
}

// One object per format and tier, each with its own unit id, so a lower tier can be tried when a
// higher one has no ad. Calling it again replaces the earlier objects.
void AdmobAdsManager::CreateAdsObjects() {
  AdNetwork* sdk = network();
  if (!sdk) return;
  interstitial = sdk->create_interstitial(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
  interstitial2 = sdk->create_interstitial(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM);
  interstitial3 = sdk->create_interstitial(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
  rewardBasedVideoHighEcpm = sdk->create_rewarded(ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM);
  rewardBasedVideoMediumEcpm = sdk->create_rewarded(ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM);
  rewardBasedVideoLowEcpm = sdk->create_rewarded(ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM);
}

}  // namespace offroad
