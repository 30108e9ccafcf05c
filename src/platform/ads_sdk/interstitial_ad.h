#pragma once
// A full-screen ad shown between screens. Made for an ad unit, loaded with load(), shown
// with show() once is_loaded(); after it closes the object can load again. Its close button
// appears when the countdown ends; it pays no reward.
#include "platform/ads_sdk/loadable_full_screen_ad.h"

namespace offroad {

class InterstitialAd final : public LoadableFullScreenAd {
 public:
  bool rewarded() const override { return false; }
  void present_failed(const AdError&) override {}
  void countdown_finished() override {}

 private:
  friend class AdNetwork;
  using LoadableFullScreenAd::LoadableFullScreenAd;
};

}  // namespace offroad
