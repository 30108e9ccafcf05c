// The two rewarded formats: the rewarded interstitial, behind every "watch an ad for a
// reward" button (through showRewardedVideoAd), and the rewarded video, which nothing in
// the game requests. Both hand the reward to NotifyReward, the callback of the latest
// show request, on the main thread.
#include <fmt/format.h>

#include "ads/AdmobAdsManager.h"
#include "ads/AdmobGA_Helper.h"
#include "ads/ad_tiers.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/core/engine.h"
#include "progress/constantss.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

using ad_tiers::Tier;
using E = AdmobGAEvents;

namespace {

// Picks one of three values by tier. Anything other than High or Medium, None included, gives the
// third: by_tier(Tier::None, a, b, c) is c. The result is a copy, so it can be read or called
// through but not used to assign to the member it came from.
template <class T>
T by_tier(Tier t, T high, T medium, T low) {
  return t == Tier::High ? high : t == Tier::Medium ? medium : low;
}

// The current tier is not stored as such but worked out from three static members, one for each
// tier. The pair of functions here must name them in the same order, or setting one tier would
// read back as another.
Tier rewarded_interstitial_tier() {
  return ad_tiers::current(AdmobAdsManager::RewardInterstitial_High_ECPM, AdmobAdsManager::RewardInterstitial_Medium_Ecpm,
                           AdmobAdsManager::RewardInterstitial_Low_Ecpm);
}
void set_rewarded_interstitial_tier(Tier t) {
  ad_tiers::set(AdmobAdsManager::RewardInterstitial_High_ECPM, AdmobAdsManager::RewardInterstitial_Medium_Ecpm,
                AdmobAdsManager::RewardInterstitial_Low_Ecpm, t);
}
// The rewarded video keeps its own three members, so its waterfall moves independently of the
// rewarded interstitial's.
Tier rewarded_tier() {
  return ad_tiers::current(AdmobAdsManager::RewardVideo_High_ECPM, AdmobAdsManager::RewardVideo_Medium_Ecpm,
                           AdmobAdsManager::RewardVideo_Low_Ecpm);
}
void set_rewarded_tier(Tier t) {
  ad_tiers::set(AdmobAdsManager::RewardVideo_High_ECPM, AdmobAdsManager::RewardVideo_Medium_Ecpm,
                AdmobAdsManager::RewardVideo_Low_Ecpm, t);
}

}  // namespace

// --- Rewarded interstitial -------------------------------------------------------------

std::shared_ptr<RewardedInterstitialAd>& AdmobAdsManager::rewarded_interstitial_slot(Tier t) {
  // Returns the member itself, so a caller can store an ad through it. The SDK's thread writes
  // these slots while the main thread reads them, so callers hold rewarded_interstitial_mutex
  // around the call.
  return t == Tier::High ? rewardedInterstitialAdHighECPM
                         : t == Tier::Medium ? rewardedInterstitialAdMediumECPM : rewardedInterstitialAdLowECPM;
}

// The flag is kept apart from the slot: a dismissal clears the flag and leaves the old pointer in
// place until the next loaded ad replaces it. A filled slot alone therefore does not mean there is
// an ad to show. The same lock covers both.
bool& AdmobAdsManager::rewarded_interstitial_loaded(Tier t) {
  return t == Tier::High ? rewardedInterstitialHighECPMLoaded
                         : t == Tier::Medium ? rewardedInterstitialMediumECPMLoaded : rewardedInterstitialLowECPMLoaded;
}

// Looks at all three tiers, not just the current one, and needs both the pointer and the flag. An
// ad held on any tier therefore stops a new load.
bool AdmobAdsManager::IsRewardedInterstitialAdReady() {
  std::lock_guard lock(rewarded_interstitial_mutex());
  for (Tier t : {Tier::High, Tier::Medium, Tier::Low})
    if (rewarded_interstitial_slot(t) && rewarded_interstitial_loaded(t)) return true;
  return false;
}

// Requests an ad for the current tier unless one is ready, one is on its way, ads are switched off
// or there is no connection. The answer comes back through RewardedInterstitialLoadCompleted, and
// a failure comes round to this function again through the hook, one tier lower.
void AdmobAdsManager::LoadRewardedInterstitial() {
  if (!isAdmobInitialized || IsRewardedInterstitialAdReady() || riAdStatus == AdLoadingStatus::Loading ||
      Constantss::adsRemoteConfigStatus == "0" || !online())
    return;
  const Tier t = rewarded_interstitial_tier();
  if (t == Tier::None) return;
  // Only the start of a pass waits for the backoff; the lower tiers follow a failure at once.
  if (t == Tier::High && backing_off(rewarded_interstitial_backoff_, "riad")) return;
  AdNetwork* sdk = network();
  if (!sdk) return;
  Handle<AdmobAdsManager> me = self();
  auto hook = [me] {
    if (AdmobAdsManager* m = me.get()) m->LoadRewardedInterstitial();
  };
  // One fallback is armed at a time. High arms Medium and drops a Low hook left from an earlier
  // pass; Medium does the reverse. Low arms nothing, because its failure ends the pass.
  if (t == Tier::High) {
    RewardInterstitialMediumECPM.Register(hook);
    RewardInterstitialLowECPM.Unregister();
  } else if (t == Tier::Medium) {
    RewardInterstitialMediumECPM.Unregister();
    RewardInterstitialLowECPM.Register(hook);
  }
  Logging::Log(ad_tiers::line("riad", "LoadRequest", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::LoadRewardedInterstitialAd_H_ECPM, E::LoadRewardedInterstitialAd_M_ECPM,
                                 E::LoadRewardedInterstitialAd_L_ECPM));
  // by_tier returns a copy, and binding it to a const reference keeps that copy alive to the end
  // of the function.
  const std::string& unit = by_tier(t, ADMOB_ID.ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM,
                                    ADMOB_ID.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
                                    ADMOB_ID.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM);
  // The callback may run after the manager has gone, so it shares ownership of life_, which
  // outlives the manager. The raw manager pointer travels with it but may be used only under the
  // lock, once life says the manager is still there.
  sdk->load_rewarded_interstitial(unit, AdRequest{},
                                  [life = life_, sdk, me, t, manager = this](std::shared_ptr<RewardedInterstitialAd> ad,
                                                                             std::optional<AdError> error) {
                                    // adLoadCallbackHighECPM / MediumECPM / LowECPM, on the SDK's thread.
                                    RewardedInterstitialLoadCompleted(life, sdk, me, manager, t, std::move(ad), std::move(error));
                                  });
  riAdStatus = AdLoadingStatus::Loading;
}

// Runs on the SDK's thread. A failure is passed on as queued work; a success wires up the ad's
// events first and then stores it straight into its slot, so the ad can be shown without waiting
// for the queue. Only the change of status is left to the main thread.
void AdmobAdsManager::RewardedInterstitialLoadCompleted(const std::shared_ptr<Life>& life, AdNetwork* sdk,
                                                        Handle<AdmobAdsManager> me, AdmobAdsManager* manager, Tier t,
                                                        std::shared_ptr<RewardedInterstitialAd> ad,
                                                        std::optional<AdError> error) {
  if (error || !ad) {
    // A missing ad counts as a failure even when no error came with it; a default error then
    // stands in so that the message can still be written.
    AdError e = error.value_or(AdError{});
    Logging::Log(fmt::format("Failed to load the ad. (reason: {})", e.GetMessage()));
    queue(sdk, me, [t, e](AdmobAdsManager& m) { m.OnRewardedInterstitialFailed(t, e); });
    return;
  }
  const char letter = ad_tiers::letter(t);
  // The handlers are attached before the ad reaches its slot. Once it is there the main thread may
  // show it, and an event fired before its handler was attached would be lost.
  ad->on_failed_to_present.add([sdk, me, t](const AdError&) {
    if (t != Tier::High) Logging::Log("Rewarded interstitial ad has failed to present.");
    queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedInterstitialFailedToPresent(t); });
  });
  ad->on_presented.add([sdk, me, t] {
    Logging::Log("Rewarded interstitial ad has presented.");
    queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedInterstitialPresented(t); });
  });
  ad->on_dismissed.add([sdk, me, t] {
    Logging::Log("Rewarded interstitial ad has dismissed presentation.");
    queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedInterstitialDismissed(t); });
  });
  ad->on_paid.add([sdk, me, t](const AdValue&) {
    Logging::Log("Rewarded interstitial ad has received a paid event.");
    queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedInterstitialPaid(t); });
  });
  {
    // The manager cannot go while the lock is held: on_destroy marks it gone under it.
    std::lock_guard lock(rewarded_interstitial_mutex());
    // If the manager went while the request was out, the ad is let go with this function's
    // argument and nothing is stored.
    if (!life->alive) return;
    manager->rewarded_interstitial_slot(t) = std::move(ad);  // an earlier ad here is let go
    rewarded_interstitial_loaded(t) = true;
  }
  Logging::Log(fmt::format("GG >> Admob:riad:Loaded_{}_ECPM", letter));
  // The status says so too (on the main thread, where the slots are kept), so that it
  // never reads "loading" while an ad sits ready.
  queue(sdk, me, [t](AdmobAdsManager& m) {
    // By the time this runs the ad may already have been shown or dismissed. The status therefore
    // moves only from Loading, and only while the flag still stands, so a later NotLoaded is not
    // overwritten.
    std::lock_guard lock(rewarded_interstitial_mutex());
    if (m.rewarded_interstitial_loaded(t) && riAdStatus == AdLoadingStatus::Loading) riAdStatus = AdLoadingStatus::Loaded;
  });
}

void AdmobAdsManager::OnRewardedInterstitialFailed(Tier t, const AdError& error) {
  // No tier guard: every failed request moves the waterfall on.
  riAdStatus = AdLoadingStatus::NoInventory;
  Logging::Log(ad_tiers::line("riad", "NoInventory", t) + " :: " + error.to_string());
  // Say High fails: the tier becomes Medium, the Medium event runs the hook, and
  // LoadRewardedInterstitial finds the status at NoInventory, so it goes on, reads Medium and arms
  // Low. Both the status and the tier must change before Raise, or the load would stop as already
  // loading or ask for High again.
  if (t == Tier::High) {
    set_rewarded_interstitial_tier(Tier::Medium);
    if (RewardInterstitialMediumECPM.HasRegistrations()) RewardInterstitialMediumECPM.Raise();
  } else if (t == Tier::Medium) {
    set_rewarded_interstitial_tier(Tier::Low);
    if (RewardInterstitialLowECPM.HasRegistrations()) RewardInterstitialLowECPM.Raise();
  } else {
    // After Low there is nothing further to try. The tier returns to High without a new request,
    // and waterfall_emptied is told, so the next High request is subject to the backoff.
    set_rewarded_interstitial_tier(Tier::High);
    waterfall_emptied(rewarded_interstitial_backoff_);
  }
}

void AdmobAdsManager::ShowRewardedInterstitialAd(RewardUserDelegate callback) {
  const Tier t = rewarded_interstitial_tier();
  if (t == Tier::None) return;
  Logging::Log(fmt::format("GG >> Admob:riad:ShowCall_{}_ECPM", ad_tiers::letter(t)));
  // From here the earlier callback is gone, even if the checks below find no ad to show.
  NotifyReward = std::move(callback);
  AdmobGA_Helper::GA_Log(by_tier(t, E::ShowRewardedInterstitialAd_H_ECPM, E::ShowRewardedInterstitialAd_M_ECPM,
                                 E::ShowRewardedInterstitialAd_L_ECPM));
  // The pointer is copied under the lock and the ad is shown outside it. The copy keeps the ad
  // alive if a finished load replaces the slot meanwhile, and the lock is not held while SDK code
  // runs.
  std::shared_ptr<RewardedInterstitialAd> ad;
  {
    std::lock_guard lock(rewarded_interstitial_mutex());
    if (!rewarded_interstitial_loaded(t)) return;
    ad = rewarded_interstitial_slot(t);
  }
  if (!ad) return;
  Logging::Log(fmt::format("GG >> Admob:riad:WillDisplay_{}_ECPM", ad_tiers::letter(t)));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedInterstitialAdWillDisplay_H_ECPM, E::RewardedInterstitialAdWillDisplay_M_ECPM,
                                 E::RewardedInterstitialAdWillDisplay_L_ECPM));
  // Cleared before each show, so a mark left by an earlier ad cannot pay for this one.
  life_->reward_earned = false;
  ad->show([life = life_](const AdReward&) {
    // userEarnedRewardCallback, on the SDK's thread, when the ad has been watched to its end.
    life->reward_earned = true;
  });
}

// Empty because the function passed to show records the reward in life_, where
// OnRewardedInterstitialDismissed picks it up.
void AdmobAdsManager::userEarnedRewardCallback(const AdReward&) {}

void AdmobAdsManager::OnRewardedInterstitialFailedToPresent(Tier t) {
  if (rewarded_interstitial_tier() != t) return;
  riAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(fmt::format("GG >> Admob:riad:FailedToShow:{}ECPM", ad_tiers::letter(t)));
}

// Once the ad is on screen the fallback for the tier below is no longer wanted, so its hook is
// dropped. As in the other handlers with this check, an event from another tier is ignored.
void AdmobAdsManager::OnRewardedInterstitialPresented(Tier t) {
  if (rewarded_interstitial_tier() != t) return;
  if (t == Tier::High) RewardInterstitialMediumECPM.Unregister();
  if (t == Tier::Medium) RewardInterstitialLowECPM.Unregister();
  riAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(ad_tiers::line("riad", "Displayed", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedInterstitialAdDisplayed_H_ECPM, E::RewardedInterstitialAdDisplayed_M_ECPM,
                                 E::RewardedInterstitialAdDisplayed_L_ECPM));
}

// Despite the wording of the log line, no reward is given here: this only logs and counts the paid
// event. The player's reward goes out in OnRewardedInterstitialDismissed.
void AdmobAdsManager::OnRewardedInterstitialPaid(Tier t) {
  if (rewarded_interstitial_tier() != t) return;
  if (t == Tier::High) RewardInterstitialMediumECPM.Unregister();
  if (t == Tier::Medium) RewardInterstitialLowECPM.Unregister();
  Logging::Log(fmt::format("GG >> give reward to user after watching riAd_{}_Ecpm", ad_tiers::letter(t)));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedInterstitialAdReward_H_ECPM, E::RewardedInterstitialAdReward_M_ECPM,
                                 E::RewardedInterstitialAdReward_L_ECPM));
}

// Ends one showing and begins the next load. The loaded flag and the status are cleared first,
// since either would stop the load at the end. The reward mark is read and cleared in one step, so
// one watched ad pays once even though the SDK's thread sets the mark.
void AdmobAdsManager::OnRewardedInterstitialDismissed(Tier t) {
  if (rewarded_interstitial_tier() != t) return;
  {
    std::lock_guard lock(rewarded_interstitial_mutex());
    rewarded_interstitial_loaded(t) = false;
  }
  if (t == Tier::High) RewardInterstitialMediumECPM.Unregister();
  if (t == Tier::Medium) RewardInterstitialLowECPM.Unregister();
  riAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(ad_tiers::line("riad", "Closed", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedInterstitialAdClosed_H_ECPM, E::RewardedInterstitialAdClosed_M_ECPM,
                                 E::RewardedInterstitialAdClosed_L_ECPM));
  // The reward is paid only for an ad watched to its end; closing it early pays nothing.
  if (life_->reward_earned.exchange(false) && NotifyReward) NotifyReward();
  // The tier has to go back before the load, which reads it. After a Low ad closes, the next
  // request therefore asks for High, not Low, if the backoff allows it.
  set_rewarded_interstitial_tier(Tier::High);
  LoadRewardedInterstitial();
}

// --- Rewarded video --------------------------------------------------------------------

bool AdmobAdsManager::IsRewardedAdReady() {
  // Unlike the rewarded interstitial, only the current tier's object is asked, with Low standing
  // in when there is no current tier.
  const Tier t = rewarded_tier();
  const auto& ad = by_tier(t == Tier::None ? Tier::Low : t, rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm,
                           rewardBasedVideoLowEcpm);
  return ad && ad->is_loaded();
}

// Follows the same guards and fallback order as LoadRewardedInterstitial. The difference is that
// the ad object exists before its load and reports back through its own events, instead of
// arriving in a completion callback.
void AdmobAdsManager::LoadRewardedVideo() {
  if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdLoadingStatus::Loading ||
      Constantss::adsRemoteConfigStatus == "0" || !online())
    return;
  const Tier t = rewarded_tier();
  if (t == Tier::None) return;
  if (t == Tier::High && backing_off(rewarded_backoff_, "rad")) return;
  AdNetwork* sdk = network();
  if (!sdk) return;
  Handle<AdmobAdsManager> me = self();
  auto hook = [me] {
    if (AdmobAdsManager* m = me.get()) m->LoadRewardedVideo();
  };
  // A reference to the member itself is needed, because the object created below must land in the
  // manager. by_tier would give a copy, and the new ad would be lost with it.
  std::shared_ptr<RewardedAd>& ad = t == Tier::High ? rewardBasedVideoHighEcpm
                                    : t == Tier::Medium ? rewardBasedVideoMediumEcpm : rewardBasedVideoLowEcpm;
  if (t == Tier::High) {
    RewardVideoMediumECPM.Register(hook);
    RewardVideoLowECPM.Unregister();
  } else if (t == Tier::Medium) {
    RewardVideoMediumECPM.Unregister();
    RewardVideoLowECPM.Register(hook);
  }
  Logging::Log(ad_tiers::line("rad", "LoadRequest", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::LoadRewardedAd_H_Ecpm, E::LoadRewardedAd_M_Ecpm, E::LoadRewardedAd_L_Ecpm));
  // An object left from an earlier pass is used again. After a close or a Low failure the slot
  // already holds a fresh one, which gets its handlers just below.
  if (!ad)
    ad = sdk->create_rewarded(by_tier(t, ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM, ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM,
                                      ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM));
  if (t == Tier::Medium) Logging::Log("GG >>BindRewarded2");
  BindRewardedEvents(t, ad);
  ad->load(AdRequest{});
  rAdStatus = AdLoadingStatus::Loading;
}

// Attaches one set of handlers to each object, however often it is loaded. A handler only queues
// work for the main thread. The error is copied into that work, since the reference is good only
// during the call.
void AdmobAdsManager::BindRewardedEvents(Tier t, const std::shared_ptr<RewardedAd>& ad) {
  if (!ad || bound(ad->serial())) return;
  AdNetwork* sdk = network();
  Handle<AdmobAdsManager> me = self();
  ad->on_loaded.add([sdk, me, t] { queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedLoaded(t); }); });
  ad->on_failed_to_load.add([sdk, me, t](const AdError& e) { queue(sdk, me, [t, e](AdmobAdsManager& m) { m.OnRewardedFailed(t, e); }); });
  ad->on_opening.add([sdk, me, t] { queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedOpening(t); }); });
  ad->on_failed_to_show.add([sdk, me, t](const AdError&) { queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedFailedToShow(t); }); });
  ad->on_user_earned_reward.add([sdk, me, t](const AdReward&) { queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedEarned(t); }); });
  ad->on_closed.add([sdk, me, t] { queue(sdk, me, [t](AdmobAdsManager& m) { m.OnRewardedClosed(t); }); });
}

// A loaded ad ends the pass: the fallback below it is dropped and the backoff starts afresh, so
// earlier failures do not hold up the next High request.
void AdmobAdsManager::OnRewardedLoaded(Tier t) {
  if (rewarded_tier() != t) return;
  if (t == Tier::High) RewardVideoMediumECPM.Unregister();
  if (t == Tier::Medium) RewardVideoLowECPM.Unregister();
  rAdStatus = AdLoadingStatus::Loaded;
  rewarded_backoff_ = Backoff{};
  Logging::Log(ad_tiers::line("rad", "Loaded", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedAdLoaded_H_Ecpm, E::RewardedAdLoaded_M_Ecpm, E::RewardedAdLoaded_L_Ecpm));
}

// Here a failure counts only for the current tier. If High's failure has already moved the tier to
// Medium, a second one from High is ignored instead of skipping Medium.
void AdmobAdsManager::OnRewardedFailed(Tier t, const AdError& error) {
  if (rewarded_tier() != t) return;
  rAdStatus = AdLoadingStatus::NoInventory;
  Logging::Log(ad_tiers::line("rad", "NoInventory", t) + " :: " + error.to_string());
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedAdNoInventory_H_ECPM, E::RewardedAdNoInventory_M_ECPM, E::RewardedAdNoInventory_L_ECPM));
  if (t == Tier::High) {
    set_rewarded_tier(Tier::Medium);
    if (RewardVideoMediumECPM.HasRegistrations()) RewardVideoMediumECPM.Raise();
  } else if (t == Tier::Medium) {
    set_rewarded_tier(Tier::Low);
    if (RewardVideoLowECPM.HasRegistrations()) RewardVideoLowECPM.Raise();
  } else {
    // The Low object is replaced before the next pass, while High and Medium keep theirs and are
    // loaded again.
    if (AdNetwork* sdk = network()) rewardBasedVideoLowEcpm = sdk->create_rewarded(ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM);
    set_rewarded_tier(Tier::High);
    waterfall_emptied(rewarded_backoff_);
  }
}

void AdmobAdsManager::OnRewardedOpening(Tier t) {
  if (rewarded_tier() != t) return;
  if (t == Tier::High) RewardVideoMediumECPM.Unregister();
  if (t == Tier::Medium) RewardVideoLowECPM.Unregister();
  rAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(t == Tier::Low ? std::string("GG >> Admob:rad:Displayed_L_ecpm") : ad_tiers::line("rad", "Displayed", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedAdDisplayed_H_Ecpm, E::RewardedAdDisplayed_M_Ecpm, E::RewardedAdDisplayed_L_Ecpm));
}

void AdmobAdsManager::OnRewardedFailedToShow(Tier t) {
  if (rewarded_tier() != t) return;
  rAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log("GG >> Admob:rad:FailedToShow");
}

// The reward goes out as soon as it is earned, while the ad may still be open. The rewarded
// interstitial instead waits for its dismissal.
void AdmobAdsManager::OnRewardedEarned(Tier t) {
  if (rewarded_tier() != t) return;
  if (t == Tier::High) RewardVideoMediumECPM.Unregister();
  if (t == Tier::Medium) RewardVideoLowECPM.Unregister();
  Logging::Log(fmt::format("GG >> give reward to user after watching rAd_{}_Ecpm", ad_tiers::letter(t)));
  if (NotifyReward) NotifyReward();
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedAdReward_H_ECPM, E::RewardedAdReward_M_ECPM, E::RewardedAdReward_L_ECPM));
}

// Puts a new object in place of the shown one, returns to High and loads. The tier must change
// first, because the load and its ready check both look at the current tier's object.
void AdmobAdsManager::OnRewardedClosed(Tier t) {
  if (rewarded_tier() != t) return;
  if (t == Tier::High) RewardVideoMediumECPM.Unregister();
  if (t == Tier::Medium) RewardVideoLowECPM.Unregister();
  rAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(t == Tier::Medium ? std::string("GG >> Admob:rad:Closed") : ad_tiers::line("rad", "Closed", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedAdClosed_H_ECPM, E::RewardedAdClosed_M_ECPM, E::RewardedAdClosed_L_ECPM));
  if (AdNetwork* sdk = network()) {
    auto& ad = t == Tier::High ? rewardBasedVideoHighEcpm : t == Tier::Medium ? rewardBasedVideoMediumEcpm : rewardBasedVideoLowEcpm;
    ad = sdk->create_rewarded(by_tier(t, ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM, ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM,
                                      ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM));
  }
  set_rewarded_tier(Tier::High);
  LoadRewardedVideo();
}

void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate callback) {
  const Tier t = rewarded_tier();
  if (t == Tier::None) return;
  Logging::Log(t == Tier::High ? std::string("GG >> Admob:rad:ShowCall") : ad_tiers::line("rad", "ShowCall", t));
  NotifyReward = std::move(callback);
  AdmobGA_Helper::GA_Log(by_tier(t, E::ShowRewardedAd_H_Ecpm, E::ShowRewardedAd_M_Ecpm, E::ShowRewardedAd_L_Ecpm));
  // The copy by_tier returns holds the ad for the length of this call, even if the member is
  // replaced meanwhile.
  const auto& ad = by_tier(t, rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm, rewardBasedVideoLowEcpm);
  if (!ad || !ad->is_loaded()) return;
  Logging::Log(t == Tier::High ? std::string("GG >> Admob:rad:WillDisplay") : ad_tiers::line("rad", "WillDisplay", t));
  AdmobGA_Helper::GA_Log(by_tier(t, E::RewardedAdWillDisplay_H_Ecpm, E::RewardedAdWillDisplay_M_Ecpm, E::RewardedAdWillDisplay_L_Ecpm));
  ad->show();
  // The mark is cleared only once an ad has really been shown, as the checks above return earlier.
  // It is written only when it was 1, which spares a needless save.
  if (progress::get_int(engine(), keys::Showing2XRewarded, 0) == 1) progress::set_int(engine(), keys::Showing2XRewarded, 0);
}

// Shows the ad with EventGiveReward as its reward. The callback goes through a handle because it
// stays stored in NotifyReward after the showing.
void AdmobAdsManager::ShowRewardedVideoBtnEvent() {
  Handle<AdmobAdsManager> me = self();
  ShowRewardedVideo([me] {
    if (AdmobAdsManager* m = me.get()) m->EventGiveReward();
  });
}

void AdmobAdsManager::EventGiveReward() { Logging::Log("Reward Successfully Given!"); }

}  // namespace offroad
