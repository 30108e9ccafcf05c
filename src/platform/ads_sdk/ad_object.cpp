/*
 * Joins an ad to the network's threads. A pending request holds the ad weakly, so its answer is
 * dropped once the ad is gone, while a raised event holds it strongly until it has run. The ad
 * must therefore already be owned by a shared_ptr.
 */
#include "platform/ads_sdk/ad_object.h"

#include "platform/ads_sdk/ad_network.h"

namespace offroad {

AdObject::AdObject(AdNetwork& network, std::string unit_id, CreativeFormat format)
    : network_(network), unit_id_(std::move(unit_id)), format_(format), serial_(network.next_serial()) {}

std::optional<Creative> AdObject::creative() const {
  std::lock_guard lock(mutex_);
  return creative_;
}

void AdObject::set_creative(Creative creative) {
  {
    std::lock_guard lock(mutex_);
    creative_ = std::move(creative);
  }
  // Counted after the creative is stored, so whoever sees the new number also finds the new
  // picture.
  fills_.fetch_add(1, std::memory_order_acq_rel);
}

void AdObject::raise_later(std::function<void()> events) {
  network_.raise_presentation([self = shared_from_this(), events = std::move(events)] { events(); });
}

void AdObject::request(std::function<void(AdObject&, std::optional<Creative>, std::optional<AdError>)> answer) {
  std::weak_ptr<AdObject> weak = weak_from_this();
  network_.request(unit_id_, format_, [weak, answer = std::move(answer)](std::optional<Creative> c, std::optional<AdError> e) {
    std::shared_ptr<AdObject> self = weak.lock();
    if (!self || self->is_destroyed()) return;
    answer(*self, std::move(c), std::move(e));
  });
}

}  // namespace offroad
