/*
 * Connects screen components to the ad facade. Each looks the facade up once in awake and keeps
 * the handle; later calls go through guarded_ad_call, which skips them when the handle is empty
 * and catches what they throw. Awake has to come before on_enable, or the first show finds an
 * empty handle and is skipped.
 */
#include "ads/Small_Banner.h"

#include "ads/guarded_ad_call.h"
#include "analytics/custom_analytics.h"
#include "platform/core/engine.h"

namespace offroad {
namespace {

// Runs only when a call throws, since a null handler returns before any reporting. The failure's
// text is not used.
void report_missing(std::string_view) { CustomAnalytics::logDesignEvent("AdsManager Instance Not Found!"); }
void ignore(std::string_view) {}

}  // namespace

void Small_Banner::awake() { mediationHandler = MediationHandler::find(engine()); }

void Small_Banner::ShowBanner() {
  guarded_ad_call(mediationHandler.get(), [](MediationHandler& m) { m.ShowSbanner(BannerPosition::Top); }, report_missing);
}

void Small_BannerGamePlay::awake() { mediationHandler = MediationHandler::find(engine()); }

void Small_BannerGamePlay::ShowBanner() {
  // Gameplay screens keep the strip off: the facade is only checked for.
  guarded_ad_call(mediationHandler.get(), [](MediationHandler&) {}, report_missing);
}

void Medium_Banner::awake() { mediationHandler = MediationHandler::find(engine()); }

void Medium_Banner::Show_MedBanner() {
  guarded_ad_call(mediationHandler.get(), [](MediationHandler& m) { m.ShowMediumBanner(BannerPosition::BottomLeft); }, ignore);
}

// The banner is shown through the facade, which outlives the screen, so it must be hidden here or
// it could stay up.
void Medium_Banner::on_disable() {
  guarded_ad_call(mediationHandler.get(), [](MediationHandler& m) { m.HideMediumBannerEvent(); }, ignore);
}

void MediumBannerHandler::awake() { mediationHandler = MediationHandler::find(engine()); }

void MediumBannerHandler::Mediumbanner() {
  guarded_ad_call(mediationHandler.get(), [](MediationHandler& m) { m.ShowMediumBanner(BannerPosition::BottomLeft); }, ignore);
}

void MediumBannerHandler::on_disable() {
  guarded_ad_call(mediationHandler.get(), [](MediationHandler& m) { m.HideMediumBannerEvent(); }, ignore);
}

}  // namespace offroad
