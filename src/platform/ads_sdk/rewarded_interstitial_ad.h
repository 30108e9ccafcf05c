#pragma once
// A rewarded interstitial. Unlike the other formats it is not made empty and then loaded:
// AdNetwork::load_rewarded_interstitial asks for one and its completion receives the
// loaded ad (or the error). show() takes the callback that receives the reward when the
// ad has been watched to the end of its countdown (on a network thread).
#include <functional>

#include "platform/ads_sdk/full_screen_ad.h"

namespace offroad {

class RewardedInterstitialAd final : public FullScreenAd {
 public:
  using EarnedReward = std::function<void(AdReward)>;

  AdEvent<AdError> on_failed_to_present;
  AdEvent<> on_presented;
  AdEvent<> on_dismissed;
  AdEvent<AdValue> on_paid;

  void show(EarnedReward user_earned_reward);
  void destroy();

  bool rewarded() const override { return true; }
  void presented() override;
  void present_failed(const AdError& error) override;
  void countdown_finished() override;
  void closed_by_player() override;

 private:
  friend class AdNetwork;
  using FullScreenAd::FullScreenAd;
  EarnedReward earned_;  // under mutex_
};

}  // namespace offroad
