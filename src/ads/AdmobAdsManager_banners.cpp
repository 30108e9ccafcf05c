// The four banner formats: small (top of the menus), medium (bottom-left rectangle),
// adaptive and smart (no screen of the game shows them). A banner is requested hidden,
// long before it is needed, and then shown and hidden on demand; showing never waits.
#include <exception>

#include <fmt/format.h>

#include "ads/AdmobAdsManager.h"
#include "ads/AdmobGA_Helper.h"
#include "ads/ad_formats.h"
#include "ads/ad_tiers.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/core/engine.h"

namespace offroad {

using ad_tiers::Tier;
using E = AdmobGAEvents;



namespace {

// Maps by name, so the facade's and the SDK's enums need not share numeric values. A position
// added to BannerPosition needs its own case here, or it ends up at the fallback below.
AdPosition sdk_position(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top: return AdPosition::Top;
    case BannerPosition::Bottom: return AdPosition::Bottom;
    case BannerPosition::TopLeft: return AdPosition::TopLeft;
    case BannerPosition::TopRight: return AdPosition::TopRight;
    case BannerPosition::BottomLeft: return AdPosition::BottomLeft;
    case BannerPosition::BottomRight: return AdPosition::BottomRight;
    case BannerPosition::Center: return AdPosition::Center;
  }
  // Reached only by a value outside the listed positions, such as one cast from an integer; it is
  // placed at the top.
  return AdPosition::Top;
}

// Pastes the three tier suffixes onto an event name: LoadSmallBanner becomes
// LoadSmallBanner_H_Ecpm, _M_Ecpm, _L_Ecpm. The order must stay High, Medium, Low, because the
// handlers pick an entry by tier index.
#define OFFROAD_BANNER_EVENTS(Name) \
  {E::Name##_H_Ecpm, E::Name##_M_Ecpm, E::Name##_L_Ecpm}

}  // namespace

// Built on first use and reused afterwards. The record holds mostly pointers, to this manager's
// view slots and to the static flags and events, so changes made through it are changes to the
// manager's own state. The initialiser is positional: its order must match the fields of
// BannerFormat, and each list runs High, Medium, Low.
AdmobAdsManager::BannerFormat& AdmobAdsManager::small_banner() {
  if (!small_banner_)
    small_banner_.reset(new BannerFormat{
        BannerKind::Small, "smallBanner", {&SmallBanner_High_ECPM, &SmallBanner_Medium_ECPM, &SmallBanner_Low_ECPM},
        {&SmallBanner_High_Ecpm, &SmallBanner_Medium_Ecpm, &SmallBanner_LowEcpm}, &SmallBannerMediumECPM, &SmallBannerLowEcpm,
        &isSmallBannerLoaded, &smallBannerStatus,
        {&AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
        OFFROAD_BANNER_EVENTS(LoadSmallBanner), OFFROAD_BANNER_EVENTS(ShowSmallBanner), OFFROAD_BANNER_EVENTS(SmallBannerLoaded),
        OFFROAD_BANNER_EVENTS(SmallBannerNoInventory), OFFROAD_BANNER_EVENTS(SmallBannerDisplayed),
        OFFROAD_BANNER_EVENTS(SmallBannerClosed), E::SmallBannerClicked, "Small Banner Error: ", &small_banner_backoff_,
        &AdmobAdsManager::LoadSmallBanner});
  return *small_banner_;
}

// Requests with the same ad-unit ids as the small banner, but has its own tier flags, fallback
// events, status and backoff, so the two step down independently.
AdmobAdsManager::BannerFormat& AdmobAdsManager::adaptive_banner() {
  if (!adaptive_banner_)
    adaptive_banner_.reset(new BannerFormat{
        BannerKind::Adaptive, "smallAdaptiveBanner",
        {&SmallAdaptiveBannerhighEcpm, &SmallAdaptiveBannerMediumEcpm, &SmallAdaptiveBannerLowEcpm},
        {&smallAdaptiveBanner_High_Ecpm, &SmallAdaptiveBanner_Medium_Ecpm, &SmallAdaptiveBanner_Low_Ecpm},
        &SmallAdaptivebannerMediumEcpm, &SmallAdaptivebannerLowEcpm, &isSmallAdaptiveBannerLoaded, &smallAdaptiveBannerStatus,
        {&AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
        OFFROAD_BANNER_EVENTS(LoadSmallAdaptiveBanner), OFFROAD_BANNER_EVENTS(ShowSmallAdaptiveBanner),
        OFFROAD_BANNER_EVENTS(SmallAdaptiveBannerLoaded), OFFROAD_BANNER_EVENTS(SmallAdaptiveBannerNoInventory),
        OFFROAD_BANNER_EVENTS(SmallAdaptiveBannerDisplayed), OFFROAD_BANNER_EVENTS(SmallAdaptiveBannerClosed),
        E::SmallAdaptiveBannerClicked, "Small Adaptive Banner Error: ", &adaptive_banner_backoff_,
        &AdmobAdsManager::LoadSmallAdaptiveBanner});
  return *adaptive_banner_;
}

// Also shares the small banner's ad-unit ids while keeping separate waterfall state.
AdmobAdsManager::BannerFormat& AdmobAdsManager::smart_banner() {
  if (!smart_banner_)
    smart_banner_.reset(new BannerFormat{
        BannerKind::Smart, "smallSmartBanner", {&SmallSmartBannerHighEcpm, &SmallSmartBannermediumEcpm, &SmallSmartBannerLowEcpm},
        {&SmallSmartBanner_High_Ecpm, &SmallSmartBanner_Medium_Ecpm, &SmallSmartBanner_Low_Ecpm}, &SmallsmartBannermediumEcpm,
        &SmallsmartBannerLowEcpm, &isSmallSmartBannerLoaded, &smallSmartBannerStatus,
        {&AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
        OFFROAD_BANNER_EVENTS(LoadSmallSmartBanner), OFFROAD_BANNER_EVENTS(ShowSmallSmartBanner),
        OFFROAD_BANNER_EVENTS(SmallSmartBannerLoaded), OFFROAD_BANNER_EVENTS(SmallSmartBannerNoInventory),
        OFFROAD_BANNER_EVENTS(SmallSmartBannerDisplayed), OFFROAD_BANNER_EVENTS(SmallSmartBannerClosed),
        E::SmallSmartBannerClicked, "Small Smart Banner Error: ", &smart_banner_backoff_, &AdmobAdsManager::LoadSmallSmartBanner});
  return *smart_banner_;
}

// The only one of the four formats with ad-unit ids of its own.
AdmobAdsManager::BannerFormat& AdmobAdsManager::medium_banner() {
  if (!medium_banner_)
    medium_banner_.reset(new BannerFormat{
        BannerKind::Medium, "mediumBanner", {&MediumBannerHighEcpm, &MediumBannerMediumEcpm, &MediumBannerLowEcpm},
        {&MediumBanner_High_Ecpm, &MediumBanner_Medium_Ecpm, &MediumBanner_Low_Ecpm}, &MediumbannerMediumEcpm, &MediumbannerLowEcpm,
        &isMediumBannerLoaded, &mediumBannerStatus,
        {&AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
         &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
        OFFROAD_BANNER_EVENTS(LoadMediumBanner), OFFROAD_BANNER_EVENTS(ShowMediumBanner), OFFROAD_BANNER_EVENTS(MediumBannerLoaded),
        OFFROAD_BANNER_EVENTS(MediumBannerNoInventory), OFFROAD_BANNER_EVENTS(MediumBannerDisplayed),
        OFFROAD_BANNER_EVENTS(MediumBannerClosed), E::MediumBannerClicked, "Medium Banner Error: ", &medium_banner_backoff_,
        &AdmobAdsManager::LoadMediumBanner});
  return *medium_banner_;
}

// --- Facade ----------------------------------------------------------------------------

void AdmobAdsManager::LoadSmallBanner() { LoadBanner(small_banner()); }
// These wrappers only choose the format record; the shared Load, Show and Hide below do the work
// and branch on the kind where the formats differ.
void AdmobAdsManager::LoadMediumBanner() { LoadBanner(medium_banner()); }
void AdmobAdsManager::LoadSmallAdaptiveBanner() { LoadBanner(adaptive_banner()); }
void AdmobAdsManager::LoadSmallSmartBanner() { LoadBanner(smart_banner()); }
void AdmobAdsManager::ShowSmallBanner(BannerPosition p) { ShowBanner(small_banner(), p); }
void AdmobAdsManager::ShowMediumBanner(BannerPosition p) { ShowBanner(medium_banner(), p); }
void AdmobAdsManager::ShowSmallAdaptiveBanner(BannerPosition p) { ShowBanner(adaptive_banner(), p); }
void AdmobAdsManager::ShowSmallSmartBanner(BannerPosition p) { ShowBanner(smart_banner(), p); }
void AdmobAdsManager::HideSmallBannerEvent() { HideBanner(small_banner()); }
void AdmobAdsManager::HideMediumBannerEvent() { HideBanner(medium_banner()); }
void AdmobAdsManager::HideSmallAdaptiveBannerEvent() { HideBanner(adaptive_banner()); }
void AdmobAdsManager::HideSmallSmartBannerEvent() { HideBanner(smart_banner()); }

// Sends one request, for the current tier only. The rest of the waterfall comes from the fallback
// hook, which calls the format's load function again once the tier has moved down.
void AdmobAdsManager::LoadBanner(BannerFormat& f) {
  // A filled banner is not requested again, and the Loading status keeps a second request from
  // starting while one is under way.
  if (*f.loaded_flag || *f.status == AdLoadingStatus::Loading || !isAdmobInitialized || !online()) return;
  const Tier t = f.current();
  if (t == Tier::None) return;
  // Only a request at High starts a new waterfall, so only High waits for the backoff. Medium and
  // Low continue one that is already running and must go out at once.
  if (t == Tier::High && backing_off(*f.backoff, f.key)) return;
  AdNetwork* sdk = network();
  if (!sdk) return;
  const size_t i = ad_tiers::index(t);
  Logging::Log(f.line(BannerFormat::LoadRequest, t));
  AdmobGA_Helper::GA_Log(f.load[i]);
  Handle<AdmobAdsManager> me = self();
  auto load_op = f.load_op;
  // The fallback events are static and can outlive this manager, so the hook holds a handle and
  // does nothing once the manager is gone. It copies load_op instead of referring to f, which the
  // manager owns.
  auto hook = [me, load_op] {
    if (AdmobAdsManager* m = me.get()) (m->*load_op)();
  };
  // The hook goes on the event of the tier below: a High request arms the medium event, a Medium
  // request the low one. Low has nothing below it and arms nothing.
  if (t == Tier::High) f.medium_event->Register(hook);
  if (t == Tier::Medium) f.low_event->Register(hook);
  // A reference to the manager's own slot, so the assignment below replaces the view held for this
  // tier.
  std::shared_ptr<BannerView>& view = f.view(t);
  // Adaptive and smart banners take their old view off the screen first; the small and
  // medium banners let theirs go (the network removes a view nobody holds).
  if (view && (f.kind == BannerKind::Adaptive || f.kind == BannerKind::Smart)) view->destroy();
  view = sdk->create_banner(ADMOB_ID.*f.ids[i], f.size(), f.created_at());
  // Handlers go on before the load starts, so no event of this request can be missed.
  BindBannerEvents(f, t, view);
  view->load(AdRequest{});
  // Keeps the banner off the screen when it fills; ShowBanner reveals it later.
  view->hide();
  *f.status = AdLoadingStatus::Loading;
}

// The tier is captured when binding, so each event reports the tier it was requested for, even if
// the waterfall has moved on by the time the work runs.
void AdmobAdsManager::BindBannerEvents(BannerFormat& f, Tier t, const std::shared_ptr<BannerView>& view) {
  AdNetwork* sdk = network();
  Handle<AdmobAdsManager> me = self();
  const BannerKind kind = f.kind;
  // Looks the record up from the live manager when the queued work runs. Capturing a BannerFormat
  // reference instead could leave it dangling, since the view may outlive the manager.
  auto format = [kind](AdmobAdsManager& m) -> BannerFormat& {
    switch (kind) {
      case BannerKind::Small: return m.small_banner();
      case BannerKind::Adaptive: return m.adaptive_banner();
      case BannerKind::Smart: return m.smart_banner();
      case BannerKind::Medium: break;
    }
    return m.medium_banner();
  };
  // The High smart banner logs two extra lines, written straight from the SDK's callback before
  // the work is queued.
  const bool smart_high = kind == BannerKind::Smart && t == Tier::High;
  view->on_loaded.add([sdk, me, t, format] { queue(sdk, me, [t, format](AdmobAdsManager& m) { m.OnBannerLoaded(format(m), t); }); });
  // The error is copied into the queued work, because the reference is only good during the
  // callback.
  view->on_failed_to_load.add([sdk, me, t, format](const AdError& e) {
    queue(sdk, me, [t, e, format](AdmobAdsManager& m) { m.OnBannerFailed(format(m), t, e); });
  });
  view->on_opening.add([sdk, me, t, format] { queue(sdk, me, [t, format](AdmobAdsManager& m) { m.OnBannerOpening(format(m), t); }); });
  view->on_closed.add([sdk, me, t, format, smart_high] {
    if (smart_high) Logging::Log("HandleAdClosed event received");
    queue(sdk, me, [t, format](AdmobAdsManager& m) { m.OnBannerClosed(format(m), t); });
  });
  // Small and medium views get no paid handler, so OnBannerClicked is reached only for adaptive
  // and smart banners.
  if (kind == BannerKind::Adaptive || kind == BannerKind::Smart)
    view->on_paid.add([sdk, me, t, format, smart_high](const AdValue&) {
      if (smart_high) Logging::Log("HandleAdLeftApplication event received");
      queue(sdk, me, [t, format](AdmobAdsManager& m) { m.OnBannerClicked(format(m), t); });
    });
}

// Shows the view of the current tier if one exists. The call is logged and reported before that
// check, so the telemetry counts requests to show, not banners seen.
void AdmobAdsManager::ShowBanner(BannerFormat& f, BannerPosition position) {
  if (!isAdmobInitialized) return;
  try {
    const Tier t = f.current();
    if (t == Tier::None) return;
    const size_t i = ad_tiers::index(t);
    Logging::Log(f.line(BannerFormat::ShowCall, t));
    AdmobGA_Helper::GA_Log(f.show[i]);
    if (const auto& view = f.view(t)) {
      Logging::Log(f.line(BannerFormat::WillDisplay, t));
      view->hide();
      view->show();
      // Set on every show, so the same view can appear in a different place each time.
      view->set_position(sdk_position(position));
    }
    // Covers a Low tier that never got a view. For example, Medium fails, the step down to Low is
    // refused because the device is offline, and the slot stays empty; the next show then asks
    // again. The small banner does not do this.
    if (f.kind != BannerKind::Small && t == Tier::Low && !f.view(t)) {
      Logging::Log(f.line(BannerFormat::AdNotLoaded, t));
      (this->*f.load_op)();
    }
  } catch (const std::exception& e) {
    // A failed show ends here as a log line, so the calling screen carries on without a banner.
    Logging::Log(std::string(f.error_prefix) + e.what());
  }
}

// Hiding keeps the view in its slot and leaves the loaded flag alone, so the banner can be shown
// again without a new request.
void AdmobAdsManager::HideBanner(BannerFormat& f) {
  if (f.kind == BannerKind::Smart) {
    Tier t = f.current();
    if (t == Tier::None) return;
    if (const auto& view = f.view(t)) {
      Logging::Log(f.line(BannerFormat::Hide, t));
      view->hide();
    }
    return;
  }
  // Goes through all tiers because a view from an earlier tier may still be held after the current
  // tier has changed. The smart banner above hides only its current one.
  for (Tier t : {Tier::High, Tier::Medium, Tier::Low})
    if (const auto& view = f.view(t)) {
      Logging::Log(f.line(BannerFormat::Hide, t));
      view->hide();
    }
}

// --- Event work (main thread) ----------------------------------------------------------

void AdmobAdsManager::OnBannerLoaded(BannerFormat& f, Tier t) {
  // Drops late events. If High has failed and Medium is now current, a High event still in the
  // queue must not mark the format as loaded. The other handlers below start with the same check.
  if (f.current() != t) return;
  ad_waterfall::tier_loaded(f, t);
  *f.loaded_flag = true;
}

void AdmobAdsManager::OnBannerFailed(BannerFormat& f, Tier t, const AdError& error) {
  if (f.current() != t) return;
  // Clearing the flag lets LoadBanner past its first check again. Adaptive and smart banners keep
  // the value they had.
  if (f.kind == BannerKind::Small || f.kind == BannerKind::Medium) *f.loaded_flag = false;
  // Either status replaces Loading, which would otherwise block the request for the next tier.
  const AdLoadingStatus status = f.kind == BannerKind::Medium ? AdLoadingStatus::NotLoaded : AdLoadingStatus::NoInventory;
  // A true result means the waterfall has run out of tiers; the backoff then delays the next
  // request at High.
  if (ad_waterfall::tier_failed(f, t, error, status)) waterfall_emptied(*f.backoff);
}

void AdmobAdsManager::OnBannerOpening(BannerFormat& f, Tier t) {
  if (f.current() != t) return;
  Logging::Log(f.line(BannerFormat::Displayed, t));
  AdmobGA_Helper::GA_Log(f.opening[ad_tiers::index(t)]);
  // Removes the step-down hook armed by LoadBanner, since this tier has delivered. For High that
  // is the medium event; the null check covers a tier with nothing below it.
  if (FallbackEvent* e = f.below(t)) e->Unregister();
}

void AdmobAdsManager::OnBannerClosed(BannerFormat& f, Tier t) {
  if (f.current() != t) return;
  Logging::Log(f.line(BannerFormat::Closed, t));
  AdmobGA_Helper::GA_Log(f.closed[ad_tiers::index(t)]);
  if (FallbackEvent* e = f.below(t)) e->Unregister();
}

void AdmobAdsManager::OnBannerClicked(BannerFormat& f, Tier t) {
  if (f.current() != t) return;
  Logging::Log(f.line(BannerFormat::Clicked, t));
  // Clicks share one event across the tiers, so there is no tier index here, unlike the opening
  // and closing reports.
  AdmobGA_Helper::GA_Log(f.clicked);
  if (FallbackEvent* e = f.below(t)) e->Unregister();
}

}  // namespace offroad
