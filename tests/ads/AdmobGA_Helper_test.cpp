/*
 * Checks which analytics event, if any, the static GA_Log sends for an AdmobGAEvents value. The
 * value is looked up in a name table, a name found there goes to the game service, and the cases
 * read it back from the in-memory event store. No ad manager is started, so the stored events come
 * from the helper calls alone.
 */
#include "ads/AdmobGA_Helper.h"

#include <gtest/gtest.h>

#include "ads/ad_network_fixture.h"

namespace offroad::test::ads {
namespace {

using E = AdmobGAEvents;

class TelemetryTest : public AdsTest {};

TEST_F(TelemetryTest, MembersSendTheirNamesAndNamelessOnesAreDropped) {
  struct Case {
    E member;
    const char* sent;  // nullptr: nothing is sent
  };
  const Case cases[] = {
      {E::Initializing, "Initialization_attempt"},  // no "Admob_" prefix
      {E::Initialized, "Admob_Initialized"},
      {E::RewardedAdLoaded_H_Ecpm, "Admob_rAd_Loaded_H_Ecpm"},
      {E::RewardedAdLoaded_M_Ecpm, nullptr},
      {E::VideoAdLoaded_L_ECPM, "Admob_vAd_Loaded_L_ECPM"},
      {E::InterstitialAdNoInventorylow, "Admob_iAd_NoInventory_L_Ecpm"},
      {E::ShowRewardedInterstitialAd_H_ECPM, nullptr},
      {E::RewardedInterstitialAdClosed_L_ECPM, nullptr},
      {E::RewardedAdReward_M_ECPM, "Admob_rAd_Reward_M_Ecpm"},
      {E::RewardedAdReward_L_ECPM, nullptr},
      {E::SmallSmartBannerClicked, nullptr},
      {E::MediumBannerClosed_H_Ecpm, nullptr},
      {E::MediumBannerDisplayed_L_Ecpm, "Admob_MB_Displayed_L_Ecpm"},
      {E::AdaptersNotInitialized, "Admob_NotInitialized_With_Internet"},
      {E::AdaptersNotInitializedWithOutInternet, "Admob_Not_Init_No_Internet"},
      {E::InterstialOfflineLoad, "Offline_iAd_Load_Call"},
  };
  for (const Case& c : cases) {
    size_t before = sent_names().size();
    AdmobGA_Helper::GA_Log(c.member);
    auto names = sent_names();
    // The store keeps the events of earlier rows, so each row is judged by growth: one more, or
    // none. The assertion stops the test before back() could be called on an empty list.
    if (c.sent) {
      ASSERT_EQ(names.size(), before + 1) << static_cast<int>(c.member);
      EXPECT_EQ(names.back(), c.sent);
      EXPECT_TRUE(logged(std::string("event Is:: ") + c.sent));
    } else {
      EXPECT_EQ(names.size(), before) << static_cast<int>(c.member);
    }
  }
}

TEST_F(TelemetryTest, OfflineShowCallOnlyWritesItsLine) {
  AdmobGA_Helper::GA_Log(E::InterstialOffline);
  EXPECT_TRUE(sent_names().empty());
  EXPECT_TRUE(logged("GG >> Admob_iad_ShowCall_Offline"));
}

TEST_F(TelemetryTest, ValuesOutsideTheTableAreDropped) {
  AdmobGA_Helper::GA_Log(static_cast<E>(209));
  AdmobGA_Helper::GA_Log(static_cast<E>(-1));
  EXPECT_TRUE(sent_names().empty());
  // 209 is out of range only while the numbering ends at 208. Inserting a member before either of
  // these two shifts its number and fails the pin.
  EXPECT_EQ(static_cast<int>(E::InterstialOfflineLoad), 208);
  EXPECT_EQ(static_cast<int>(E::LoadSmallBanner_H_Ecpm), 128);
}

TEST_F(TelemetryTest, EveryNamedMemberSendsAnAdOrStartUpName) {
  for (int i = 0; i < kAdmobGAEventCount; ++i) {
    std::string_view name = AdmobGA_Helper::event_name(static_cast<E>(i));
    // An empty name marks a member that sends nothing.
    if (name.empty()) continue;
    EXPECT_TRUE(name.starts_with("Admob_") || name == "Initialization_attempt" || name == "Offline_iAd_Load_Call") << name;
  }
}

}  // namespace
}  // namespace offroad::test::ads
