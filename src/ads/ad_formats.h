#pragma once
// The ad manager's descriptions of its formats: which fields, events, ids, telemetry and
// console lines each format of the waterfall uses (private to the manager's files).
#include <fmt/format.h>

#include "ads/AdmobAdsManager.h"
#include "ads/AdmobGA_Helper.h"
#include "ads/ad_tiers.h"
#include "platform/ads_sdk/ad_types.h"

namespace offroad {

struct AdmobAdsManager::InterstitialFormat {
  bool video;
  const char* key;
  std::shared_ptr<InterstitialAd>* objects[3];
  bool* tiers[3];
  FallbackEvent* medium_event;
  FallbackEvent* low_event;
  AdLoadingStatus* status;
  std::string AdmobId::*ids[3];
  AdmobGAEvents load[3], loaded[3], failed[3], opening[3], closed[3], show[3], will_display[3];
  Backoff* backoff;
  void (AdmobAdsManager::*load_op)();

  AdmobAdsManager::Tier current() const { return ad_tiers::current(*tiers[0], *tiers[1], *tiers[2]); }
  void set_current(AdmobAdsManager::Tier t) { ad_tiers::set(*tiers[0], *tiers[1], *tiers[2], t); }
  std::shared_ptr<InterstitialAd>& object(AdmobAdsManager::Tier t) { return *objects[ad_tiers::index(t)]; }
  // The event below a tier (High: Medium's, Medium: Low's, Low: none).
  FallbackEvent* below(AdmobAdsManager::Tier t) const { return t == AdmobAdsManager::Tier::High ? medium_event : t == AdmobAdsManager::Tier::Medium ? low_event : nullptr; }

  enum Step { LoadRequest, Loaded, NoInventory, Displayed, Closed, ShowCall, WillDisplay };
  std::string line(Step step, AdmobAdsManager::Tier t) const {
    static constexpr const char* words[] = {"LoadRequest", "Loaded", "NoInventory", "Displayed", "Closed", "ShowCall", "WillDisplay"};
    if (!video) {
      if (step == ShowCall && t != AdmobAdsManager::Tier::High) return fmt::format("GG >> Admob:iad:ShowCall_{}_Ecmp", ad_tiers::letter(t));
      if (step == WillDisplay && t != AdmobAdsManager::Tier::Medium) return "GG >> Admob:iad:WillDisplay";
      return ad_tiers::line("iad", words[step], t);
    }
    switch (step) {
      case LoadRequest: return fmt::format("GG >> Admob:vad:LoadRequest_{}_ECPM", ad_tiers::letter(t));
      case Loaded: return "GG >> Admob:vad:Loaded";
      case NoInventory: return "GG >> Admob:vad:NoInventory";
      case Displayed: return t == AdmobAdsManager::Tier::High ? "GG >> Admob:vad:Displayed_H_ECPM" : "GG >> Admob:vad:Displayed";
      case Closed: return "GG >> Admob:vad:Closed";
      case WillDisplay: return t == AdmobAdsManager::Tier::High ? "GG >> Admob:vad:WillDisplay" : ad_tiers::line("vad", words[step], t);
      default: return ad_tiers::line("vad", words[step], t);
    }
  }
};

enum class BannerKind { Small, Adaptive, Smart, Medium };

struct AdmobAdsManager::BannerFormat {
  BannerKind kind;
  const char* key;
  std::shared_ptr<BannerView>* views[3];
  bool* tiers[3];
  FallbackEvent* medium_event;
  FallbackEvent* low_event;
  bool* loaded_flag;
  AdLoadingStatus* status;
  std::string AdmobId::*ids[3];
  AdmobGAEvents load[3], show[3], loaded[3], failed[3], opening[3], closed[3];
  AdmobGAEvents clicked;
  const char* error_prefix;
  Backoff* backoff;
  void (AdmobAdsManager::*load_op)();

  AdmobAdsManager::Tier current() const { return ad_tiers::current(*tiers[0], *tiers[1], *tiers[2]); }
  void set_current(AdmobAdsManager::Tier t) { ad_tiers::set(*tiers[0], *tiers[1], *tiers[2], t); }
  std::shared_ptr<BannerView>& view(AdmobAdsManager::Tier t) { return *views[ad_tiers::index(t)]; }
  FallbackEvent* below(AdmobAdsManager::Tier t) const { return t == AdmobAdsManager::Tier::High ? medium_event : t == AdmobAdsManager::Tier::Medium ? low_event : nullptr; }
  AdSize size() const {
    switch (kind) {
      case BannerKind::Small: return AdSize::Banner();
      case BannerKind::Medium: return AdSize::MediumRectangle();
      case BannerKind::Smart: return AdSize::SmartBanner();
      case BannerKind::Adaptive: return AdSize::AnchoredAdaptive(-1);
    }
    return AdSize::Banner();
  }
  AdPosition created_at() const { return kind == BannerKind::Medium ? AdPosition::BottomLeft : AdPosition::Top; }

  enum Step { LoadRequest, Loaded, NoInventory, Displayed, Closed, ShowCall, WillDisplay, AdNotLoaded, Hide, Clicked };
  std::string line(Step step, AdmobAdsManager::Tier t) const {
    static constexpr const char* words[] = {"LoadRequest", "Loaded", "NoInventory", "Displayed", "Closed",
                                            "ShowCall", "WillDisplay", "AdNotLoaded", "Hide", "Clicked"};
    const std::string plain = fmt::format("GG >> Admob:{}:{}", key, words[step]);
    if (step == Hide || step == Clicked) return plain;
    switch (kind) {
      case BannerKind::Small:
        if (step == WillDisplay && t == AdmobAdsManager::Tier::High) return plain;
        break;
      case BannerKind::Adaptive:
        if (step == Closed) return plain;
        break;
      case BannerKind::Smart:
        if (step == Closed || step == AdNotLoaded) return plain;
        if (t == AdmobAdsManager::Tier::High && (step == LoadRequest || step == Loaded || step == Displayed)) return plain;
        if (step == Loaded) return fmt::format("GG >> Admob:smallSmartBanner:Loaded_{}_Ecpm)", ad_tiers::letter(t));
        break;
      case BannerKind::Medium:
        if (step == Closed || step == AdNotLoaded) return plain;
        break;
    }
    return ad_tiers::line(key, words[step], t);
  }
};

// The steps every waterfall format takes when a tier answers (banners and interstitials
// alike): what they log, which telemetry event they send and where the waterfall goes next.
namespace ad_waterfall {

// A tier filled: the format is loaded, its back-off starts over and the tier below stops
// waiting for its turn.
template <class Format>
void tier_loaded(Format& f, AdmobAdsManager::Tier t) {
  *f.status = AdLoadingStatus::Loaded;
  *f.backoff = AdWaterfallBackoff{};
  Logging::Log(f.line(Format::Loaded, t));
  AdmobGA_Helper::GA_Log(f.loaded[ad_tiers::index(t)]);
  if (FallbackEvent* e = f.below(t)) e->Unregister();
}

// A tier had no ad: logs it with the network's error, then asks the next tier down (High,
// Medium, Low), or after Low starts again at High. True when the whole waterfall came up
// empty (the caller backs off).
template <class Format>
bool tier_failed(Format& f, AdmobAdsManager::Tier t, const AdError& error, AdLoadingStatus status) {
  using Tier = AdmobAdsManager::Tier;
  *f.status = status;
  Logging::Log(f.line(Format::NoInventory, t) + " :: " + error.to_string());
  AdmobGA_Helper::GA_Log(f.failed[ad_tiers::index(t)]);
  if (t == Tier::High) {
    f.set_current(Tier::Medium);
    if (f.medium_event->HasRegistrations()) f.medium_event->Raise();
  } else if (t == Tier::Medium) {
    f.set_current(Tier::Low);
    if (f.low_event->HasRegistrations()) f.low_event->Raise();
  } else {
    f.set_current(Tier::High);  // every format starts again at High
    return true;
  }
  return false;
}

}  // namespace ad_waterfall

}  // namespace offroad
