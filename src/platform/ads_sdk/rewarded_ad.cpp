#include "platform/ads_sdk/rewarded_ad.h"

#include "platform/ads_sdk/ad_network.h"

namespace offroad {

void RewardedAd::load(const AdRequest&) {
  if (is_destroyed()) return;
  request([](AdObject& ad, std::optional<Creative> creative, std::optional<AdError> error) {
    auto& self = static_cast<RewardedAd&>(ad);
    if (error) {
      self.on_failed_to_load.raise(*error);
      return;
    }
    self.set_creative(std::move(*creative));
    self.loaded_ = true;
    self.on_loaded.raise();
  });
}

void RewardedAd::show() { present(); }

void RewardedAd::destroy() {
  destroyed_ = true;
  loaded_ = false;
}

void RewardedAd::presented() {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  AdValue value = network_.impression_value(serial());
  network_.raise_presentation([self, value] {
    self->on_opening.raise();
    self->on_paid.raise(value);
  });
}

void RewardedAd::present_failed(const AdError& error) {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  network_.raise_presentation([self, error] { self->on_failed_to_show.raise(error); });
}

void RewardedAd::countdown_finished() {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  network_.raise_presentation([self] { self->on_user_earned_reward.raise(AdReward{}); });
}

void RewardedAd::closed_by_player() {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  network_.raise_presentation([self] { self->on_closed.raise(); });
}

}  // namespace offroad
