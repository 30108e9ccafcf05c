/*
 * Gives the load-first formats their shared path: load() stores a creative and marks the ad
 * loaded, show() passes it to present(), and the presenter's calls come back as events through
 * raise_later().
 */
#include "platform/ads_sdk/loadable_full_screen_ad.h"

#include "platform/ads_sdk/ad_network.h"

namespace offroad {

void LoadableFullScreenAd::load(const AdRequest&) {
  if (is_destroyed()) return;
  request([](AdObject& ad, std::optional<Creative> creative, std::optional<AdError> error) {
    auto& self = static_cast<LoadableFullScreenAd&>(ad);
    if (error) {
      self.on_failed_to_load.raise(*error);
      return;
    }
    // The creative is stored before loaded_ is set, so whoever sees a loaded ad finds its creative
    // in place.
    self.set_creative(std::move(*creative));
    self.loaded_ = true;
    self.on_loaded.raise();
  });
}

void LoadableFullScreenAd::show() { present(); }

void LoadableFullScreenAd::destroy() {
  destroyed_ = true;
  loaded_ = false;
}

void LoadableFullScreenAd::presented() {
  AdValue value = network_.impression_value(serial());
  raise_later([this, value] {
    on_opening.raise();
    on_paid.raise(value);
  });
}

void LoadableFullScreenAd::closed_by_player() {
  raise_later([this] { on_closed.raise(); });
}

}  // namespace offroad
