#pragma once
// A rewarded video: like an interstitial, and it pays a reward (on_user_earned_reward)
// when it has been watched to the end of its countdown. Closed earlier, it pays nothing.
#include "platform/ads_sdk/full_screen_ad.h"

namespace offroad {

class RewardedAd final : public FullScreenAd {
 public:
  AdEvent<> on_loaded;
  AdEvent<AdError> on_failed_to_load;
  AdEvent<> on_opening;
  AdEvent<AdError> on_failed_to_show;
  AdEvent<AdReward> on_user_earned_reward;
  AdEvent<> on_closed;
  AdEvent<AdValue> on_paid;

  void load(const AdRequest& request);
  void show();
  void destroy();

  bool rewarded() const override { return true; }
  void presented() override;
  void present_failed(const AdError& error) override;
  void countdown_finished() override;
  void closed_by_player() override;

 private:
  friend class AdNetwork;
  using FullScreenAd::FullScreenAd;
};

}  // namespace offroad
