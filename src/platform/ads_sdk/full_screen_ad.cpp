/*
 * Puts a loaded full-screen ad on screen through the network's presenter and tells the format
 * whether that worked.
 */
#include "platform/ads_sdk/full_screen_ad.h"

#include "platform/ads_sdk/ad_network.h"
#include "platform/ads_sdk/ad_presenter.h"

namespace offroad {

bool FullScreenAd::present() {
  // A destroyed ad or a stopped network is refused silently, without present_failed().
  if (is_destroyed() || network_.stopped()) return false;
  if (!is_loaded()) {
    present_failed(AdError{AdError::NotReady, "offroad.ads", "The ad is not ready to be shown."});
    return false;
  }
  double countdown = rewarded() ? network_.settings().rewarded_countdown_seconds
                                : network_.settings().interstitial_countdown_seconds;
  auto self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
  if (!network_.presenter().show_full_screen(self, countdown)) {
    present_failed(AdError{AdError::AlreadyShowing, "offroad.ads", "An ad is already showing."});
    return false;
  }
  // Cleared only once the presenter has accepted the ad, so a refusal with AlreadyShowing keeps
  // the fill for a later show().
  loaded_ = false;  // one fill, one impression
  presented();
  return true;
}

void FullScreenAd::clicked() {
  if (auto c = creative()) network_.open_link(c->click_url);
}

}  // namespace offroad
