/*
 * Turns an ad event into its analytics name and passes it on as a design event, and also carries
 * the ad code's plain log lines. GA_Log is the usual way in: event_name looks the event up in a
 * fixed table, and a name that is not empty goes to Constant::LogDesignEvent. An empty entry makes
 * an event silent, so callers can report a step without knowing whether it is counted. One offline
 * event becomes a log line instead. No state is kept between calls, so they may come in any order.
 */
#include "ads/AdmobGA_Helper.h"

#include <array>

#include "analytics/constant.h"
#include "platform/core/log.h"

namespace offroad {
namespace {

// Indexed by the member's value.
constexpr std::array<std::string_view, kAdmobGAEventCount> kEventNames = {
    "Initialization_attempt",  // Initializing
    "Admob_Initialized",  // Initialized
    "Admob_iAd_Request_H_Ecpm",  // LoadInterstitialHighAd
    "Admob_iAd_Request_M_Ecpm",  // LoadInterstitialMediumAd
    "Admob_iAd_Request_L_Ecpm",  // LoadInterstitialLowAd
    "Admob_vAd_Request_H_Ecpm",  // LoadVideoAd_High_ECPM
    "Admob_vAd_Request_M_Ecpm",  // LoadVideoAd_Medium_ECPM
    "Admob_vAd_Request_L_Ecpm",  // LoadVideoAd_Low_ECPM
    "Admob_rAd_Request_H_Ecpm",  // LoadRewardedAd_H_Ecpm
    "Admob_rAd_Request_M_Ecpm",  // LoadRewardedAd_M_Ecpm
    "Admob_rAd_Request_L_Ecpm",  // LoadRewardedAd_L_Ecpm
    {},  // LoadRewardedInterstitialAd_H_ECPM
    {},  // LoadRewardedInterstitialAd_M_ECPM
    {},  // LoadRewardedInterstitialAd_L_ECPM
    {},  // LoadAppOpenHighAd
    {},  // LoadAppOpenMediumAd
    {},  // LoadAppOpenLowAd
    "Admob_iAd_Loaded_H_Ecpm",  // InterstitialAdLoadedHigh
    "Admob_iAd_Loaded_M_Ecpm",  // InterstitialAdLoadedMedium
    "Admob_iAd_Loaded_L_Ecpm",  // InterstitialAdLoadedLow
    "Admob_vAd_Loaded_H_ECPM",  // VideoAdLoaded_H_ECPM
    "Admob_vAd_Loaded_M_ECPM",  // VideoAdLoaded_M_ECPM
    "Admob_vAd_Loaded_L_ECPM",  // VideoAdLoaded_L_ECPM
    "Admob_rAd_Loaded_H_Ecpm",  // RewardedAdLoaded_H_Ecpm
    {},  // RewardedAdLoaded_M_Ecpm
    {},  // RewardedAdLoaded_L_Ecpm
    {},  // RewardedInterstitialLoaded_H_Ecpm
    {},  // RewardedInterstitialLoaded_M_Ecpm
    {},  // RewardedInterstitialLoaded_L_Ecpm
    {},  // AppOpenAdLoadedHigh
    {},  // AppOpenAdLoadedMedium
    {},  // AppOpenAdLoadedLow
    "Admob_iAd_ShowCall_H_Ecpm",  // ShowInterstitialAdHigh
    "Admob_iAd_ShowCall_M_Ecpm",  // ShowInterstitialAdMedium
    "Admob_iAd_ShowCall_L_Ecpm",  // ShowInterstitialAdLow
    "Admob_vAd_ShowCall_H_Ecpm",  // ShowVideoAd_H_ECPM
    "Admob_vAd_ShowCall_M_Ecpm",  // ShowVideoAd_M_ECPM
    "Admob_vAd_ShowCall_L_Ecpm",  // ShowVideoAd_L_ECPM
    "Admob_rAd_ShowCall_H_Ecpm",  // ShowRewardedAd_H_Ecpm
    "Admob_rAd_ShowCall_M_Ecpm",  // ShowRewardedAd_M_Ecpm
    "Admob_rAd_ShowCall_L_Ecpm",  // ShowRewardedAd_L_Ecpm
    {},  // ShowRewardedInterstitialAd_H_ECPM
    {},  // ShowRewardedInterstitialAd_M_ECPM
    {},  // ShowRewardedInterstitialAd_L_ECPM
    {},  // ShowAppOpenAdHigh
    {},  // ShowAppOpenAdMedium
    {},  // ShowAppOpenAdLow
    "Admob_iAd_WillDisplay_H_Ecpm",  // InterstitialAdWillDisplayHigh
    "Admob_iAd_WillDisplay_M_Ecpm",  // InterstitialAdWillDisplayMedium
    "Admob_iAd_WillDisplay_L_Ecpm",  // InterstitialAdWillDisplayLow
    "Admob_vAd_WillDisplay_H_Ecpm",  // VideoAdWillDisplay_H_ECPM
    "Admob_vAd_WillDisplay_M_Ecpm",  // VideoAdWillDisplay_M_ECPM
    "Admob_vAd_WillDisplay_L_Ecpm",  // VideoAdWillDisplay_L_ECPM
    "Admob_rAd_WillDisplay_H_Ecpm",  // RewardedAdWillDisplay_H_Ecpm
    "Admob_rAd_WillDisplay_M_Ecpm",  // RewardedAdWillDisplay_M_Ecpm
    "Admob_rAd_WillDisplay_L_Ecpm",  // RewardedAdWillDisplay_L_Ecpm
    {},  // RewardedInterstitialAdWillDisplay_H_ECPM
    {},  // RewardedInterstitialAdWillDisplay_M_ECPM
    {},  // RewardedInterstitialAdWillDisplay_L_ECPM
    {},  // AppOpenAdWillDisplayHigh
    {},  // AppOpenAdWillDisplayMedium
    {},  // AppOpenAdWillDisplayLow
    "Admob_iAd_Displayed_H_Ecpm",  // InterstitialAdDisplayedHigh
    "Admob_iAd_Displayed_M_Ecpm",  // InterstitialAdDisplayedMedium
    "Admob_iAd_Displayed_L_Ecpm",  // InterstitialAdDisplayedLow
    "Admob_vAd_Displayed_H_Ecpm",  // VideoAdDisplayed_H_ECPM
    "Admob_vAd_Displayed_M_Ecpm",  // VideoAdDisplayed_M_ECPM
    "Admob_vAd_Displayed_L_Ecpm",  // VideoAdDisplayed_L_ECPM
    "Admob_rAd_Displayed_H_Ecpm",  // RewardedAdDisplayed_H_Ecpm
    "Admob_rAd_Displayed_M_Ecpm",  // RewardedAdDisplayed_M_Ecpm
    "Admob_rAd_Displayed_L_Ecpm",  // RewardedAdDisplayed_L_Ecpm
    {},  // RewardedInterstitialAdDisplayed_H_ECPM
    {},  // RewardedInterstitialAdDisplayed_M_ECPM
    {},  // RewardedInterstitialAdDisplayed_L_ECPM
    {},  // AppOpenAdDisplayedHigh
    {},  // AppOpenAdDisplayedMedium
    {},  // AppOpenAdDisplayedLow
    "Admob_iAd_NoInventory_H_Ecpm",  // InterstitialAdNoInventoryHigh
    "Admob_iAd_NoInventory_M_Ecpm",  // InterstitialAdNoInventoryMedium
    "Admob_iAd_NoInventory_L_Ecpm",  // InterstitialAdNoInventorylow
    "Admob_vAd_NoInventory_H_Ecpm",  // VideoAdNoInventory_H_ECPM
    "Admob_vAd_NoInventory_M_Ecpm",  // VideoAdNoInventory_M_ECPM
    "Admob_vAd_NoInventory_L_Ecpm",  // VideoAdNoInventory_L_ECPM
    "Admob_rAd_NoInventory_H_Ecpm",  // RewardedAdNoInventory_H_ECPM
    "Admob_rAd_NoInventory_M_Ecpm",  // RewardedAdNoInventory_M_ECPM
    "Admob_rAd_NoInventory_L_Ecpm",  // RewardedAdNoInventory_L_ECPM
    {},  // RewardedInterstitialNoInventory_H_ECPM
    {},  // RewardedInterstitialNoInventory_M_ECPM
    {},  // RewardedInterstitialNoInventory_L_ECPM
    {},  // AppOpenAdNoInventoryHigh
    {},  // AppOpenAdNoInventoryMedium
    {},  // AppOpenAdNoInventorylow
    "Admob_rAd_Started_H_Ecpm",  // RewardedAdStarted_H_ECPM
    "Admob_rAd_Started_M_Ecpm",  // RewardedAdStarted_M_ECPM
    "Admob_rAd_Started_L_Ecpm",  // RewardedAdStarted_L_ECPM
    "Admob_rAd_Reward_H_Ecpm",  // RewardedAdReward_H_ECPM
    "Admob_rAd_Reward_M_Ecpm",  // RewardedAdReward_M_ECPM
    {},  // RewardedAdReward_L_ECPM
    {},  // RewardedInterstitialAdReward_H_ECPM
    {},  // RewardedInterstitialAdReward_M_ECPM
    {},  // RewardedInterstitialAdReward_L_ECPM
    "Admob_iAd_Clicked",  // InterstitialAdClicked
    "Admob_vAd_Clicked",  // VideoAdClicked
    "Admob_rAd_Clicked",  // RewardedAdClicked
    {},  // RewardedInterstitialClicked_H_ECPM
    {},  // RewardedInterstitialClicked_M_ECPM
    {},  // RewardedInterstitialClicked_L_ECPM
    {},  // AppOpenAdClicked_H_ECPM
    {},  // AppOpenAdClicked_M_ECPM
    {},  // AppOpenAdClicked_L_ECPM
    "Admob_iAd_Closed_H_Ecpm",  // InterstitialAdClosed_High_ECPM
    "Admob_iAd_Closed_M_Ecpm",  // InterstitialAdClosed_Medium_ECPM
    "Admob_iAd_Closed_L_Ecpm",  // InterstitialAdClosed_Low_ECPM
    "Admob_vAd_Closed_H_Ecpm",  // VideoAdClosed_High_ECPM
    "Admob_vAd_Closed_M_Ecpm",  // VideoAdClosed_Medium_ECPM
    "Admob_vAd_Closed_L_Ecpm",  // VideoAdClosed_Low_ECPM
    "Admob_rAd_Closed_H_Ecpm",  // RewardedAdClosed_H_ECPM
    "Admob_rAd_Closed_M_Ecpm",  // RewardedAdClosed_M_ECPM
    "Admob_rAd_Closed_L_Ecpm",  // RewardedAdClosed_L_ECPM
    {},  // RewardedInterstitialAdClosed_H_ECPM
    {},  // RewardedInterstitialAdClosed_M_ECPM
    {},  // RewardedInterstitialAdClosed_L_ECPM
    {},  // AppOpenAdClosed_High_ECPM
    {},  // AppOpenAdClosed_Medium_ECPM
    {},  // AppOpenAdClosed_Low_ECPM
    "Admob_Adapters_Initialized",  // AdaptersInitialized
    "Admob_NotInitialized_With_Internet",  // AdaptersNotInitialized
    "Admob_rAd_RewardFailedToShow",  // RewardedAdFailedToShow
    "Admob_SB_Request_H_Ecpm",  // LoadSmallBanner_H_Ecpm
    "Admob_SB_Request_M_Ecpm",  // LoadSmallBanner_M_Ecpm
    "Admob_SB_Request_L_Ecpm",  // LoadSmallBanner_L_Ecpm
    "Admob_AB_Request_H_Ecpm",  // LoadSmallAdaptiveBanner_H_Ecpm
    "Admob_AB_Request_M_Ecpm",  // LoadSmallAdaptiveBanner_M_Ecpm
    "Admob_AB_Request_L_Ecpm",  // LoadSmallAdaptiveBanner_L_Ecpm
    "Admob_SMB_Request_H_Ecpm",  // LoadSmallSmartBanner_H_Ecpm
    "Admob_SMB_Request_M_Ecpm",  // LoadSmallSmartBanner_M_Ecpm
    "Admob_SMB_Request_L_Ecpm",  // LoadSmallSmartBanner_L_Ecpm
    "Admob_MB_Request_H_Ecpm",  // LoadMediumBanner_H_Ecpm
    "Admob_MB_Request_M_Ecpm",  // LoadMediumBanner_M_Ecpm
    "Admob_MB_Request_L_Ecpm",  // LoadMediumBanner_L_Ecpm
    "Admob_SB_ShowCall_H_Ecpm",  // ShowSmallBanner_H_Ecpm
    "Admob_SB_ShowCall_M_Ecpm",  // ShowSmallBanner_M_Ecpm
    "Admob_SB_ShowCall_L_Ecpm",  // ShowSmallBanner_L_Ecpm
    "Admob_AB_ShowCall_H_Ecpm",  // ShowSmallAdaptiveBanner_H_Ecpm
    "Admob_AB_ShowCall_M_Ecpm",  // ShowSmallAdaptiveBanner_M_Ecpm
    "Admob_AB_ShowCall_L_Ecpm",  // ShowSmallAdaptiveBanner_L_Ecpm
    "Admob_SMB_ShowCall_H_Ecpm",  // ShowSmallSmartBanner_H_Ecpm
    "Admob_SMB_ShowCall_M_Ecpm",  // ShowSmallSmartBanner_M_Ecpm
    "Admob_SMB_ShowCall_L_Ecpm",  // ShowSmallSmartBanner_L_Ecpm
    "Admob_MB_ShowCall_H_Ecpm",  // ShowMediumBanner_H_Ecpm
    "Admob_MB_ShowCall_M_Ecpm",  // ShowMediumBanner_M_Ecpm
    "Admob_MB_ShowCall_L_Ecpm",  // ShowMediumBanner_L_Ecpm
    "Admob_SB_Loaded_H_Ecpm",  // SmallBannerLoaded_H_Ecpm
    "Admob_SB_Loaded_M_Ecpm",  // SmallBannerLoaded_M_Ecpm
    "Admob_SB_Loaded_L_Ecpm",  // SmallBannerLoaded_L_Ecpm
    "Admob_AB_Loaded_H_Ecpm",  // SmallAdaptiveBannerLoaded_H_Ecpm
    "Admob_AB_Loaded_M_Ecpm",  // SmallAdaptiveBannerLoaded_M_Ecpm
    "Admob_AB_Loaded_L_Ecpm",  // SmallAdaptiveBannerLoaded_L_Ecpm
    "Admob_SMB_Loaded_H_Ecpm",  // SmallSmartBannerLoaded_H_Ecpm
    "Admob_SMB_Loaded_M_Ecpm",  // SmallSmartBannerLoaded_M_Ecpm
    "Admob_SMB_Loaded_L_Ecpm",  // SmallSmartBannerLoaded_L_Ecpm
    "Admob_MB_Loaded_H_Ecpm",  // MediumBannerLoaded_H_Ecpm
    "Admob_MB_Loaded_M_Ecpm",  // MediumBannerLoaded_M_Ecpm
    "Admob_MB_Loaded_L_Ecpm",  // MediumBannerLoaded_L_Ecpm
    "Admob_SB_NoInventory_H_Ecpm",  // SmallBannerNoInventory_H_Ecpm
    "Admob_SB_NoInventory_M_Ecpm",  // SmallBannerNoInventory_M_Ecpm
    "Admob_SB_NoInventory_L_Ecpm",  // SmallBannerNoInventory_L_Ecpm
    "Admob_AB_NoInventory_H_Ecpm",  // SmallAdaptiveBannerNoInventory_H_Ecpm
    "Admob_AB_NoInventory_M_Ecpm",  // SmallAdaptiveBannerNoInventory_M_Ecpm
    "Admob_AB_NoInventory_L_Ecpm",  // SmallAdaptiveBannerNoInventory_L_Ecpm
    "Admob_SMB_NoInventory_H_Ecpm",  // SmallSmartBannerNoInventory_H_Ecpm
    "Admob_SMB_NoInventory_M_Ecpm",  // SmallSmartBannerNoInventory_M_Ecpm
    "Admob_SMB_NoInventory_L_Ecpm",  // SmallSmartBannerNoInventory_L_Ecpm
    "Admob_MB_NoInventory_H_Ecpm",  // MediumBannerNoInventory_H_Ecpm
    "Admob_MB_NoInventory_M_Ecpm",  // MediumBannerNoInventory_M_Ecpm
    "Admob_MB_NoInventory_L_Ecpm",  // MediumBannerNoInventory_L_Ecpm
    "Admob_SB_Displayed_H_Ecpm",  // SmallBannerDisplayed_H_Ecpm
    "Admob_SB_Displayed_M_Ecpm",  // SmallBannerDisplayed_M_Ecpm
    "Admob_SB_Displayed_L_Ecpm",  // SmallBannerDisplayed_L_Ecpm
    "Admob_AB_Displayed_H_Ecpm",  // SmallAdaptiveBannerDisplayed_H_Ecpm
    "Admob_AB_Displayed_M_Ecpm",  // SmallAdaptiveBannerDisplayed_M_Ecpm
    "Admob_AB_Displayed_L_Ecpm",  // SmallAdaptiveBannerDisplayed_L_Ecpm
    "Admob_SMB_Displayed_H_Ecpm",  // SmallSmartBannerDisplayed_H_Ecpm
    "Admob_SMB_Displayed_M_Ecpm",  // SmallSmartBannerDisplayed_M_Ecpm
    "Admob_SMB_Displayed_L_Ecpm",  // SmallSmartBannerDisplayed_L_Ecpm
    "Admob_MB_Displayed_H_Ecpm",  // MediumBannerDisplayed_H_Ecpm
    "Admob_MB_Displayed_M_Ecpm",  // MediumBannerDisplayed_M_Ecpm
    "Admob_MB_Displayed_L_Ecpm",  // MediumBannerDisplayed_L_Ecpm
    {},  // SmallBannerClicked
    {},  // SmallAdaptiveBannerClicked
    {},  // SmallSmartBannerClicked
    {},  // MediumBannerClicked
    {},  // SmallBannerClosed_H_Ecpm
    {},  // SmallBannerClosed_M_Ecpm
    {},  // SmallBannerClosed_L_Ecpm
    {},  // SmallAdaptiveBannerClosed_H_Ecpm
    {},  // SmallAdaptiveBannerClosed_M_Ecpm
    {},  // SmallAdaptiveBannerClosed_L_Ecpm
    {},  // SmallSmartBannerClosed_H_Ecpm
    {},  // SmallSmartBannerClosed_M_Ecpm
    {},  // SmallSmartBannerClosed_L_Ecpm
    {},  // MediumBannerClosed_H_Ecpm
    {},  // MediumBannerClosed_M_Ecpm
    {},  // MediumBannerClosed_L_Ecpm
    {},  // SmallBannerOflline
    {},  // InterstialOffline
    {},  // RewardOFline
    "Admob_Not_Init_No_Internet",  // AdaptersNotInitializedWithOutInternet
    "Offline_iAd_Load_Call",  // InterstialOfflineLoad
};

}  // namespace

// Looks up a name by the event's number, so the table must keep the order of the enum: number 2
// gives the third entry, "Admob_iAd_Request_H_Ecpm". A line added or removed in the middle would
// shift the names after it without any complaint from the compiler. Too many entries would not
// compile, while too few would leave the last events empty and therefore silent.
std::string_view AdmobGA_Helper::event_name(AdmobGAEvents e) {
  // The number is kept signed for the range check. Turned into a size_t first, a value of -1 would
  // become a huge index, and the test for less than zero could never catch it.
  auto i = static_cast<int32_t>(e);
  // An event can be cast from any number, so the range is checked before the table is read. A
  // value of -1, or one equal to the count, gives the same empty name as an event with an empty
  // entry, and the caller need not tell the two apart. The last valid number is the count less
  // one.
  if (i < 0 || i >= kAdmobGAEventCount) return {};
  // The view points at a string literal, which lasts as long as the program, so a caller may keep
  // it without copying. An empty result is a normal answer, not an error:
  // LoadRewardedInterstitialAd_H_ECPM has no name, for example, although the rewarded code reports
  // it.
  return kEventNames[static_cast<size_t>(i)];
}

// Sends one event, or nothing when it has no name. Names are not present for whole groups alike:
// RewardedAdLoaded_H_Ecpm is sent as "Admob_rAd_Loaded_H_Ecpm", while the Medium and Low events
// beside it are silent. To start counting a silent event, give it a name in the table; the callers
// stay as they are.
void AdmobGA_Helper::GA_Log(AdmobGAEvents e) {
  // This event has an empty entry, so without this branch it would leave no trace at all. It is
  // written to the log and returns before the analytics call, so a name put in the table for it
  // would have no effect while the branch is here. The offline load event, InterstialOfflineLoad,
  // does have a name and takes the ordinary path.
  if (e == AdmobGAEvents::InterstialOffline) {
    Logging::Log("GG >> Admob_iad_ShowCall_Offline");
    return;
  }
  // Unnamed and out-of-range events both arrive here as an empty view and are dropped by the test
  // below, so a blank design event is not sent from this path.
  std::string_view name = event_name(e);
  // The string is built only once there is something to send, so a silent event costs a table read
  // and no allocation. The conversion is written out because a string_view does not turn into a
  // std::string by itself.
  if (!name.empty()) Constant::LogDesignEvent(std::string(name));
}

// For names that are not in the table. The text goes on exactly as given, without the empty check
// GA_Log makes, so the caller answers for its content.
void AdmobGA_Helper::LogGAEvent(const std::string& name) { Constant::LogDesignEvent(name); }

// Taking a view lets callers pass a literal or a freshly formatted string without another copy. A
// temporary, such as the result of fmt::format, lives until the call has returned. The ad events
// call this from the SDK's thread as well as the main one, as the rewarded interstitial's load
// callback does.
void Logging::Log(std::string_view message) { log(message); }

}  // namespace offroad
