/*
 * Shows a rewarded interstitial and passes its events and its reward to raise_later(). show()
 * stores the reward callback before present(), so it is in place when the countdown ends.
 */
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
  AdValue value = network_.impression_value(serial());
  raise_later([this, value] {
    on_presented.raise();
    on_paid.raise(value);
  });
}

void RewardedInterstitialAd::present_failed(const AdError& error) {
  raise_later([this, error] { on_failed_to_present.raise(error); });
}

void RewardedInterstitialAd::countdown_finished() {
  raise_later([this] {
    EarnedReward earned;
    {
      // Copied under the lock but called after it is released, because the callback may call
      // show(), which takes the same mutex.
      std::lock_guard lock(mutex_);
      earned = earned_;
    }
    if (earned) earned(AdReward{});
  });
}

void RewardedInterstitialAd::closed_by_player() {
  raise_later([this] { on_dismissed.raise(); });
}

}  // namespace offroad
