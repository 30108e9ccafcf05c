/*
 * Fills a banner through request(), whose callback raises the failure or stores the creative and
 * makes the banner payable again. The presenter then reports drawing through shown_filled() and
 * taps through clicked(), and both hand their events to raise_later().
 */
#include "platform/ads_sdk/banner_view.h"

#include "platform/ads_sdk/ad_network.h"

namespace offroad {

namespace {
CreativeFormat format_of(const AdSize& size) {
  return size.kind == AdSize::Kind::MediumRectangle ? CreativeFormat::MediumRectangle : CreativeFormat::Banner;
}
}  // namespace

BannerView::BannerView(AdNetwork& network, std::string unit_id, AdSize size, AdPosition position)
    : AdObject(network, std::move(unit_id), format_of(size)), size_(size), position_(position) {}

void BannerView::load(const AdRequest&) {
  if (is_destroyed()) return;
  request([](AdObject& ad, std::optional<Creative> creative, std::optional<AdError> error) {
    auto& self = static_cast<BannerView&>(ad);
    if (error) {
      self.on_failed_to_load.raise(*error);
      return;
    }
    self.set_creative(std::move(*creative));
    self.paid_ = false;  // a new fill: a new impression to pay
    self.loaded_ = true;
    self.on_loaded.raise();
  });
}

void BannerView::show() { visible_ = true; }
void BannerView::hide() { visible_ = false; }
void BannerView::set_position(AdPosition position) { position_ = position; }

void BannerView::destroy() {
  destroyed_ = true;
  visible_ = false;
}

void BannerView::shown_filled() {
  // exchange() returns the old value, so the first drawing after a fill gets past this line and
  // later frames find true and leave.
  if (paid_.exchange(true)) return;
  AdValue value = network_.impression_value(serial());
  raise_later([this, value] { on_paid.raise(value); });
}

void BannerView::clicked() {
  auto c = creative();
  // A tap before the first fill has no creative, so it opens no link and raises no events.
  if (!c) return;
  network_.open_link(c->click_url);
  raise_later([this] {
    on_opening.raise();
    on_closed.raise();  // the player is back in the game
  });
}

}  // namespace offroad
