#pragma once
// What every ad of the network shares: its ad unit, its place in the network, and its
// loaded creative. Ads are made by AdNetwork (create_interstitial, create_banner...) and
// held by shared pointers; the network keeps only weak ones, so an ad the game lets go of
// raises nothing more.
//
// Threads: load, show, hide and destroy are called on the main thread; is_loaded from any
// thread; the ad's events are raised on the network's threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads_sdk/ad_inventory.h"
#include "platform/ads_sdk/ad_types.h"

namespace offroad {

class AdNetwork;

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  const std::string& ad_unit_id() const { return unit_id_; }
  CreativeFormat creative_format() const { return format_; }
  bool is_loaded() const { return loaded_.load(std::memory_order_acquire); }
  bool is_destroyed() const { return destroyed_.load(std::memory_order_acquire); }
  // The creative of the last fill (empty before one).
  std::optional<Creative> creative() const;
  uint64_t serial() const { return serial_; }
  // Grows with every fill (the presenter redraws when it changes).
  uint64_t fills() const { return fills_.load(std::memory_order_acquire); }

 protected:
  AdObject(AdNetwork& network, std::string unit_id, CreativeFormat format);

  // Sends a request for this ad; `answer` runs on a network thread with the creative or
  // the error (not at all if the ad is gone or destroyed by then).
  void request(std::function<void(AdObject&, std::optional<Creative>, std::optional<AdError>)> answer);
  void set_creative(Creative creative);
  // Raises this ad's events on the network's presentation thread; the ad stays alive until
  // they have run, so `events` may use `this`.
  void raise_later(std::function<void()> events);

  AdNetwork& network_;
  const std::string unit_id_;
  const CreativeFormat format_;
  const uint64_t serial_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> destroyed_{false};
  std::atomic<uint64_t> fills_{0};
  mutable std::mutex mutex_;
  std::optional<Creative> creative_;  // under mutex_
};

}  // namespace offroad
