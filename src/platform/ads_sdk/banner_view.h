#pragma once
// A banner: a strip (or rectangle) drawn over the game at a screen position. Made visible
// at once; load() fills it; hide() and show() switch it off and on as often as wanted;
// destroy() takes it off the screen for good. Tapping it opens its link (on_opening, then
// on_closed when the game has the player back).
#include <atomic>

#include "platform/ads_sdk/ad_object.h"

namespace offroad {

class BannerView final : public AdObject, public LoadableAdEvents {
 public:
  void load(const AdRequest& request);
  void show();
  void hide();
  void set_position(AdPosition position);
  void destroy();

  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_.load(); }
  bool is_visible() const { return visible_.load(); }
  // Whether an impression has been paid for the current fill (once per fill).
  bool impression_paid() const { return paid_.load(); }

  // --- Called by the presenter (main thread) ---
  void shown_filled();  // drawn with its creative: the impression
  void clicked();

 private:
  friend class AdNetwork;
  BannerView(AdNetwork& network, std::string unit_id, AdSize size, AdPosition position);

  const AdSize size_;
  std::atomic<AdPosition> position_;
  std::atomic<bool> visible_{true};
  std::atomic<bool> paid_{false};
};

}  // namespace offroad
