#pragma once
// A full-screen ad shown between screens. Made for an ad unit, loaded with load(), shown
// with show() once is_loaded(); after it closes the object can load again.
#include "platform/ads_sdk/full_screen_ad.h"

namespace offroad {

class InterstitialAd final : public FullScreenAd {
 public:
  AdEvent<> on_loaded;
  AdEvent<AdError> on_failed_to_load;
  AdEvent<> on_opening;
  AdEvent<> on_closed;
  AdEvent<AdValue> on_paid;

  void load(const AdRequest& request);
  // Shows the loaded ad; does nothing when none is loaded.
  void show();
  void destroy();

  bool rewarded() const override { return false; }
  void presented() override;
  void present_failed(const AdError&) override {}
  void countdown_finished() override {}
  void closed_by_player() override;

 private:
  friend class AdNetwork;
  using FullScreenAd::FullScreenAd;
};

}  // namespace offroad
