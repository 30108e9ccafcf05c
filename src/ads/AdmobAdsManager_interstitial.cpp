// The interstitial, shown between screens, and the video format, the same kind of ad on
// its own ad units (nothing in the game shows it; it follows the interstitial step for step).
#include <fmt/format.h>

#include "ads/AdmobAdsManager.h"
#include "ads/AdmobGA_Helper.h"
#include "ads/ad_formats.h"
#include "ads/ad_tiers.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/core/engine.h"
#include "progress/constantss.h"

namespace offroad {

using ad_tiers::Tier;
using E = AdmobGAEvents;


// Builds the interstitial's description on first use and returns the same one afterwards. It holds
// addresses of the ad objects, tier flags, events and status, not copies, so the shared functions
// below change the real members through it. Each group of three runs High, Medium, Low and is read
// by ad_tiers::index, so a group in another order would report one tier under another's event.
AdmobAdsManager::InterstitialFormat& AdmobAdsManager::interstitial_format() {
  if (!interstitial_format_)
    interstitial_format_.reset(new InterstitialFormat{
        false, "iad", {&interstitial, &interstitial2, &interstitial3}, {&Interstitial_High, &Interstitial_Medium, &Interstitial_Low},
        &mediumECPM, &lowEcpm, &iAdStatus,
        {&AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
         &AdmobId::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM},
        {E::LoadInterstitialHighAd, E::LoadInterstitialMediumAd, E::LoadInterstitialLowAd},
        {E::InterstitialAdLoadedHigh, E::InterstitialAdLoadedMedium, E::InterstitialAdLoadedLow},
        {E::InterstitialAdNoInventoryHigh, E::InterstitialAdNoInventoryMedium, E::InterstitialAdNoInventorylow},
        {E::InterstitialAdDisplayedHigh, E::InterstitialAdDisplayedMedium, E::InterstitialAdDisplayedLow},
        {E::InterstitialAdClosed_High_ECPM, E::InterstitialAdClosed_Medium_ECPM, E::InterstitialAdClosed_Low_ECPM},
        {E::ShowInterstitialAdHigh, E::ShowInterstitialAdMedium, E::ShowInterstitialAdLow},
        {E::InterstitialAdWillDisplayHigh, E::InterstitialAdWillDisplayMedium, E::InterstitialAdWillDisplayLow},
        &interstitial_backoff_, &AdmobAdsManager::LoadInterstitial});
  return *interstitial_format_;
}

// The leading true marks the video: it skips the offline load count, steers queued events back to
// this description and binds a new object at close. The last field is the function the fallback
// hook calls, so it has to be LoadVideo here, or a failed video tier would go on to request an
// interstitial.
AdmobAdsManager::InterstitialFormat& AdmobAdsManager::video_format() {
  if (!video_format_)
    video_format_.reset(new InterstitialFormat{
        true, "vad", {&videoAd, &videoAd2, &videoAd3}, {&Video_High_Ecpm, &Video_Medium_Ecpm, &Video_Low_Ecpm},
        &videomediumEcpm, &videoLowEcpm, &vAdStatus,
        {&AdmobId::ADMOB_VIDEO_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_VIDEO_AD_ID_MEDIUM_ECPM, &AdmobId::ADMOB_VIDEO_AD_ID_LOW_ECPM},
        {E::LoadVideoAd_High_ECPM, E::LoadVideoAd_Medium_ECPM, E::LoadVideoAd_Low_ECPM},
        {E::VideoAdLoaded_H_ECPM, E::VideoAdLoaded_M_ECPM, E::VideoAdLoaded_L_ECPM},
        {E::VideoAdNoInventory_H_ECPM, E::VideoAdNoInventory_M_ECPM, E::VideoAdNoInventory_L_ECPM},
        {E::VideoAdDisplayed_H_ECPM, E::VideoAdDisplayed_M_ECPM, E::VideoAdDisplayed_L_ECPM},
        {E::VideoAdClosed_High_ECPM, E::VideoAdClosed_Medium_ECPM, E::VideoAdClosed_Low_ECPM},
        {E::ShowVideoAd_H_ECPM, E::ShowVideoAd_M_ECPM, E::ShowVideoAd_L_ECPM},
        {E::VideoAdWillDisplay_H_ECPM, E::VideoAdWillDisplay_M_ECPM, E::VideoAdWillDisplay_L_ECPM},
        &video_backoff_, &AdmobAdsManager::LoadVideo});
  return *video_format_;
}

// --- Facade ----------------------------------------------------------------------------

void AdmobAdsManager::LoadInterstitial() { LoadInterstitialFormat(interstitial_format()); }
void AdmobAdsManager::LoadVideo() { LoadInterstitialFormat(video_format()); }
void AdmobAdsManager::ShowInterstitial(const std::string&) { ShowInterstitialFormat(interstitial_format(), true, true); }
void AdmobAdsManager::ShowVideo() { ShowInterstitialFormat(video_format(), false, false); }
bool AdmobAdsManager::IsInterstitialAdReady() { return InterstitialFormatReady(interstitial_format()); }
bool AdmobAdsManager::IsVideoAdReady() { return InterstitialFormatReady(video_format()); }

// With no current tier the Low object is checked, so an ad held there still counts as ready. A
// slot that has no object yet is simply not ready.
bool AdmobAdsManager::InterstitialFormatReady(InterstitialFormat& f) {
  Tier t = f.current();
  if (t == Tier::None) t = Tier::Low;
  const auto& object = f.object(t);
  return object && object->is_loaded();
}

void AdmobAdsManager::LoadInterstitialFormat(InterstitialFormat& f) {
  // A ready ad or a request already under way ends the call here, so repeated calls start just one
  // request.
  if (!isAdmobInitialized || InterstitialFormatReady(f) || *f.status == AdLoadingStatus::Loading) return;
  if (Constantss::adsRemoteConfigStatus == "0") return;
  if (!online()) {
    if (!f.video) AdmobGA_Helper::GA_Log(E::InterstialOfflineLoad);
    return;
  }
  const Tier t = f.current();
  if (t == Tier::None) return;
  // The wait applies to High alone, since that is where a new pass starts. Medium and Low requests
  // continue a pass already begun and go out without delay.
  if (t == Tier::High && backing_off(*f.backoff, f.key)) return;
  AdNetwork* sdk = network();
  if (!sdk) return;
  const size_t i = ad_tiers::index(t);
  Logging::Log(f.line(InterstitialFormat::LoadRequest, t));
  Handle<AdmobAdsManager> me = self();
  auto load_op = f.load_op;
  // The hook holds a handle and looks the manager up when it runs, so an event raised after the
  // manager is gone does nothing.
  auto hook = [me, load_op] {
    if (AdmobAdsManager* m = me.get()) (m->*load_op)();
  };
  // Each tier arms the event of the tier below it: a High request arms Medium, a Medium request
  // arms Low, and Low has nothing to fall back on. When the hook runs, the load function reads the
  // current tier afresh.
  if (t == Tier::High) f.medium_event->Register(hook);
  if (t == Tier::Medium) f.low_event->Register(hook);
  AdmobGA_Helper::GA_Log(f.load[i]);
  auto& object = f.object(t);
  if (!object) object = sdk->create_interstitial(ADMOB_ID.*f.ids[i]);  // the video's objects come with its first request
  // Handlers go on before the load starts, so that an early answer is not missed.
  BindInterstitialFormatEvents(f, t);
  object->load(AdRequest{});
  *f.status = AdLoadingStatus::Loading;
}

void AdmobAdsManager::BindInterstitialFormatEvents(InterstitialFormat& f, Tier t) {
  std::shared_ptr<InterstitialAd>& object = f.object(t);
  // An object is reused for several loads, so one whose serial is already bound is skipped. A
  // second set of handlers would count each event twice.
  if (!object || bound(object->serial())) return;
  AdNetwork* sdk = network();
  Handle<AdmobAdsManager> me = self();
  const bool video = f.video;
  // The queued work finds the description again through the live manager instead of keeping a
  // reference to f, which belongs to the manager and could be gone by then.
  auto format = [video](AdmobAdsManager& m) -> InterstitialFormat& { return video ? m.video_format() : m.interstitial_format(); };
  object->on_loaded.add([sdk, me, t, format] { queue(sdk, me, [t, format](AdmobAdsManager& m) { m.OnInterstitialFormatLoaded(format(m), t); }); });
  object->on_failed_to_load.add([sdk, me, t, format](const AdError& e) {
    queue(sdk, me, [t, e, format](AdmobAdsManager& m) { m.OnInterstitialFormatFailed(format(m), t, e); });
  });
  object->on_opening.add([sdk, me, t, format] { queue(sdk, me, [t, format](AdmobAdsManager& m) { m.OnInterstitialFormatOpening(format(m), t); }); });
  object->on_closed.add([sdk, me, t, format] { queue(sdk, me, [t, format](AdmobAdsManager& m) { m.OnInterstitialFormatClosed(format(m), t); }); });
}

// The interstitial passes true for both switches, the video false. Being offline changes only what
// is logged and counted: an ad that has already loaded is still shown without a connection.
void AdmobAdsManager::ShowInterstitialFormat(InterstitialFormat& f, bool check_initialised, bool offline_branch) {
  if (check_initialised && !isAdmobInitialized) return;
  const Tier t = f.current();
  if (t == Tier::None) return;
  const size_t i = ad_tiers::index(t);
  if (!offline_branch || online()) {
    Logging::Log(f.line(InterstitialFormat::ShowCall, t));
    AdmobGA_Helper::GA_Log(f.show[i]);
  } else {
    Logging::Log("GG >> Admob:iad:ShowCall:Offline");
    AdmobGA_Helper::GA_Log(E::InterstialOffline);
  }
  auto& object = f.object(t);
  // A request with no loaded ad ends here, after the show call has been counted. It does not start
  // a load.
  if (!object || !object->is_loaded()) return;
  Logging::Log(f.line(InterstitialFormat::WillDisplay, t));
  AdmobGA_Helper::GA_Log(f.will_display[i]);
  object->show();
}

// --- Event work (main thread) ----------------------------------------------------------

void AdmobAdsManager::OnInterstitialFormatLoaded(InterstitialFormat& f, Tier t) {
  // An event from a tier that is no longer current is late news and must not move the waterfall.
  if (f.current() != t) return;
  ad_waterfall::tier_loaded(f, t);
}

void AdmobAdsManager::OnInterstitialFormatFailed(InterstitialFormat& f, Tier t, const AdError& error) {
  if (f.current() != t) return;
  // A true result from tier_failed leads to waterfall_emptied, which gets this format's own
  // backoff, so the interstitial and the video wait separately.
  if (ad_waterfall::tier_failed(f, t, error, AdLoadingStatus::NoInventory)) waterfall_emptied(*f.backoff);
}

void AdmobAdsManager::OnInterstitialFormatOpening(InterstitialFormat& f, Tier t) {
  *f.status = AdLoadingStatus::NotLoaded;
  if (f.current() != t) return;
  AdmobGA_Helper::GA_Log(f.opening[ad_tiers::index(t)]);
  Logging::Log(f.line(InterstitialFormat::Displayed, t));
  if (FallbackEvent* e = f.below(t)) e->Unregister();
}

// The close is counted and the status freed before the tier check, so even a late close leaves the
// format able to load again. The rest replaces the shown ad and returns the waterfall to High.
void AdmobAdsManager::OnInterstitialFormatClosed(InterstitialFormat& f, Tier t) {
  const size_t i = ad_tiers::index(t);
  AdmobGA_Helper::GA_Log(f.closed[i]);
  *f.status = AdLoadingStatus::NotLoaded;
  if (f.current() != t) return;
  auto& object = f.object(t);
  if (object) object->destroy();
  // The shown object is spent, so a fresh one takes its slot under the same ad unit. The
  // interstitial's new object gets its handlers at its next load.
  if (AdNetwork* sdk = network()) object = sdk->create_interstitial(ADMOB_ID.*f.ids[i]);
  if (f.video) BindInterstitialFormatEvents(f, t);  // the video attaches its handlers to the new object at once
  if (FallbackEvent* e = f.below(t)) e->Unregister();
  // No load starts here; the next load call begins again at High. The log line after it still
  // names the tier that was closed.
  f.set_current(Tier::High);
  Logging::Log(f.line(InterstitialFormat::Closed, t));
}

}  // namespace offroad
