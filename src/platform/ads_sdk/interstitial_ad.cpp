/*
 * Loads an interstitial and turns the presenter's calls into on_opening, on_paid and on_closed,
 * raised through the network.
 */
#include "platform/ads_sdk/interstitial_ad.h"

#include "platform/ads_sdk/ad_network.h"

namespace offroad {

void InterstitialAd::load(const AdRequest&) {
  if (is_destroyed()) return;
  request([](AdObject& ad, std::optional<Creative> creative, std::optional<AdError> error) {
    auto& self = static_cast<InterstitialAd&>(ad);
    // A failed load leaves before the creative is dereferenced, and keeps any earlier fill as it
    // was.
    if (error) {
      self.on_failed_to_load.raise(*error);
      return;
    }
    self.set_creative(std::move(*creative));
    self.loaded_ = true;
    self.on_loaded.raise();
  });
}

void InterstitialAd::show() { present(); }

void InterstitialAd::destroy() {
  destroyed_ = true;
  loaded_ = false;
}

void InterstitialAd::presented() {
  auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  AdValue value = network_.impression_value(serial());
  // The lambda holds a shared pointer, so the ad outlives its owner's last reference until the
  // handlers have run.
  network_.raise_presentation([self, value] {
    self->on_opening.raise();
    self->on_paid.raise(value);
  });
}

void InterstitialAd::closed_by_player() {
  auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  network_.raise_presentation([self] { self->on_closed.raise(); });
}

}  // namespace offroad
