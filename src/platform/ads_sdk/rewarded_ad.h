#pragma once
// A rewarded video: like an interstitial, and it pays a reward (on_user_earned_reward)
// when it has been watched to the end of its countdown. Closed earlier, it pays nothing.
#include "platform/ads_sdk/loadable_full_screen_ad.h"

namespace offroad {

class RewardedAd final : public LoadableFullScreenAd {
 public:
  AdEvent<AdError> on_failed_to_show;
  AdEvent<AdReward> on_user_earned_reward;

  bool rewarded() const override { return true; }
  void present_failed(const AdError& error) override;
  void countdown_finished() override;

 private:
  friend class AdNetwork;
  using LoadableFullScreenAd::LoadableFullScreenAd;
};

}  // namespace offroad
