#pragma once
// The full-screen formats that are made empty and then filled with load(): the interstitial
// and the rewarded video. They share loading, showing, destroying and the events of an
// impression; each says what a finished countdown or a failed show means for it.
#include "platform/ads_sdk/full_screen_ad.h"

namespace offroad {

class LoadableFullScreenAd : public FullScreenAd, public LoadableAdEvents {
 public:
  void load(const AdRequest& request);
  // Shows the loaded ad; does nothing when none is loaded.
  void show();
  void destroy();

  void presented() override;
  void closed_by_player() override;

 protected:
  using FullScreenAd::FullScreenAd;
};

}  // namespace offroad
