#include "platform/ads_sdk/rewarded_interstitial_ad.h"

#include "platform/ads_sdk/ad_network.h"

namespace offroad {

void RewardedInterstitialAd::show(EarnedReward user_earned_reward) {
  {
    std::lock_guard lock(mutex_);
    earned_ = std::move(user_earned_reward);
  }
  present();
}

void RewardedInterstitialAd::destroy() {
  destroyed_ = true;
  loaded_ = false;
}

void RewardedInterstitialAd::presented() {
  auto self = std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this());
  AdValue value = network_.impression_value(serial());
  network_.raise_presentation([self, value] {
    self->on_presented.raise();
    self->on_paid.raise(value);
  });
}

void RewardedInterstitialAd::present_failed(const AdError& error) {
  auto self = std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this());
  network_.raise_presentation([self, error] { self->on_failed_to_present.raise(error); });
}

void RewardedInterstitialAd::countdown_finished() {
  auto self = std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this());
  network_.raise_presentation([self] {
    EarnedReward earned;
    {
      std::lock_guard lock(self->mutex_);
      earned = self->earned_;
    }
    if (earned) earned(AdReward{});
  });
}

void RewardedInterstitialAd::closed_by_player() {
  auto self = std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this());
  network_.raise_presentation([self] { self->on_dismissed.raise(); });
}

}  // namespace offroad
