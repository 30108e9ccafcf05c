/*
 * Hands failed shows and finished countdowns to raise_later() as events; the reward is AdReward's
 * default, 1 coin.
 */
#include "platform/ads_sdk/rewarded_ad.h"

namespace offroad {

void RewardedAd::present_failed(const AdError& error) {
  raise_later([this, error] { on_failed_to_show.raise(error); });
}

void RewardedAd::countdown_finished() {
  raise_later([this] { on_user_earned_reward.raise(AdReward{}); });
}

}  // namespace offroad
