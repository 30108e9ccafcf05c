/*
 * Publishes the ad facade, its implementation and the banner components to the type registry, so
 * that their operations can be run by name. Operations without parameters are registered as member
 * pointers, while those that need a banner position are wrapped in lambdas that fix it. Registered
 * names are plain strings, separate from the C++ identifiers: renaming a method leaves its string
 * unchanged, and changing the string breaks whatever refers to it.
 */
#include "ads/register_ads_components.h"

#include "ads/AdmobAdsManager.h"
#include "ads/MediationHandler.h"
#include "ads/Small_Banner.h"
#include "platform/core/type_registry.h"

namespace offroad {

// The pointers to virtual members dispatch at run time, so an entry registered on the abstract
// facade runs the implementation's override. Small banners are fixed to Top and medium ones to
// BottomLeft, the same positions the banner components use. The reward calls that take a callback
// have no entry here, as a bare name cannot supply one.
void register_ads_components(TypeRegistry& registry) {
  // Operations by name, for buttons and automation; an implementation registers itself with
  // .base<MediationHandler>() and inherits them.
  registry.add<MediationHandler>("MediationHandler")
      .operation("LoadSmallBanner", &MediationHandler::LoadSmallBanner)
      .operation("LoadMediumBanner", &MediationHandler::LoadMediumBanner)
      .operation("LoadSmallAdaptiveBanner", &MediationHandler::LoadSmallAdaptiveBanner)
      .operation("LoadInterstitial", &MediationHandler::LoadInterstitial)
      .operation("LoadVideo", &MediationHandler::LoadVideo)
      .operation("LoadRewardedVideo", &MediationHandler::LoadRewardedVideo)
      .operation("LoadRewardedInterstitial", &MediationHandler::LoadRewardedInterstitial)
      .operation("LoadAppOpenAd", &MediationHandler::LoadAppOpenAd)
      .operation_fn<std::string>("ShowInterstitial",
                                 [](MediationHandler& m, const std::string& placement) { m.ShowInterstitial(placement); })
      .operation("ShowVideo", &MediationHandler::ShowVideo)
      .operation_fn("ShowSmallBanner", [](MediationHandler& m) { m.ShowSmallBanner(BannerPosition::Top); })
      .operation_fn("ShowSbanner", [](MediationHandler& m) { m.ShowSbanner(BannerPosition::Top); })
      .operation_fn("ShowMediumBanner", [](MediationHandler& m) { m.ShowMediumBanner(BannerPosition::BottomLeft); })
      .operation_fn("ShowMbanner", [](MediationHandler& m) { m.ShowMbanner(BannerPosition::BottomLeft); })
      .operation("HideSmallBannerEvent", &MediationHandler::HideSmallBannerEvent)
      .operation("HideSmallAdaptiveBannerEvent", &MediationHandler::HideSmallAdaptiveBannerEvent)
      .operation("HideSmallSmartBannerEvent", &MediationHandler::HideSmallSmartBannerEvent)
      .operation("HideMediumBannerEvent", &MediationHandler::HideMediumBannerEvent)
      .operation("hideSmallBanner", &MediationHandler::hideSmallBanner)
      .operation("HideSmallAdaptiveBanner", &MediationHandler::HideSmallAdaptiveBanner)
      .operation("hideMediumBanner", &MediationHandler::hideMediumBanner)
      .operation("ShowAppOpenAd", &MediationHandler::ShowAppOpenAd)
      .operation("SHowBannerAfterAppOpenAd", &MediationHandler::SHowBannerAfterAppOpenAd)
      .operation("showLoading", &MediationHandler::showLoading);

  // Adds only what the facade's entry lacks; the rest comes through the base. The adaptive and
  // smart banner shows are registered here and not on the facade, so they are reachable by name
  // only on this type.
  registry.add<AdmobAdsManager>("AdmobAdsManager")
      .base<MediationHandler>()
      .field("enableTestAds", &AdmobAdsManager::enableTestAds)
      .operation("initAdmob", &AdmobAdsManager::initAdmob)
      .operation("Init", &AdmobAdsManager::Init)
      .operation("initializeGA", &AdmobAdsManager::initializeGA)
      .operation("CreateAdsObjects", &AdmobAdsManager::CreateAdsObjects)
      .operation("checkAppOpenFromRemoteConfig", &AdmobAdsManager::checkAppOpenFromRemoteConfig)
      .operation("hideLoading", &AdmobAdsManager::hideLoading)
      .operation("LoadSmallSmartBanner", &AdmobAdsManager::LoadSmallSmartBanner)
      .operation("ShowRewardedVideoBtnEvent", &AdmobAdsManager::ShowRewardedVideoBtnEvent)
      .operation("EventGiveReward", &AdmobAdsManager::EventGiveReward)
      .operation_fn("ShowSmallAdaptiveBanner", [](AdmobAdsManager& m) { m.ShowSmallAdaptiveBanner(BannerPosition::Top); })
      .operation_fn("ShowSmallSmartBanner", [](AdmobAdsManager& m) { m.ShowSmallSmartBanner(BannerPosition::Top); });

  // The handle is exposed as a field, but awake assigns it from the scene lookup, so a value set
  // before then is replaced.
  registry.add<Small_Banner>("Small_Banner").field("mediationHandler", &Small_Banner::mediationHandler)
      .operation("ShowBanner", &Small_Banner::ShowBanner);
  // Running ShowBanner by name on this type shows no banner either, because its guarded call has
  // an empty body.
  registry.add<Small_BannerGamePlay>("Small_BannerGamePlay")
      .field("mediationHandler", &Small_BannerGamePlay::mediationHandler)
      .operation("ShowBanner", &Small_BannerGamePlay::ShowBanner);
  // Only showing is registered; hiding happens through on_disable when the component is switched
  // off.
  registry.add<Medium_Banner>("Medium_Banner").field("mediationHandler", &Medium_Banner::mediationHandler)
      .operation("Show_MedBanner", &Medium_Banner::Show_MedBanner);
  // Mediumbanner is the same method on_enable runs, so a call by name asks for the banner again at
  // the same corner.
  registry.add<MediumBannerHandler>("MediumBannerHandler")
      .field("mediationHandler", &MediumBannerHandler::mediationHandler)
      .operation("Mediumbanner", &MediumBannerHandler::Mediumbanner);
}

}  // namespace offroad
