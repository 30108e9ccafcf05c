#pragma once
// The local ad network: what a mobile ads SDK is to a phone game. One per engine (a
// service and a System), made by install():
//
//   AdNetwork& ads = AdNetwork::install(engine);
//   ads.initialize([](const AdapterStatusMap& report) { ... });   // on a network thread
//   auto interstitial = ads.create_interstitial("unit-id");
//   interstitial->on_loaded.add([] { ... });                       // on a network thread
//   interstitial->load(AdRequest{});
//   ads.execute_in_update([] { ... });                             // next frame, main thread
//
// Requests are answered on the network's own threads after the unit's latency, filled or
// not as the unit's fill rate says (ad_network_settings.h); creatives come from the
// inventory (ad_inventory.h). Full-screen ads and banners are drawn over the game by the
// presenter (ad_presenter.h). shutdown() stops the threads; the app calls it before the
// analytics services close, since handlers may still send events.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads_sdk/ad_inventory.h"
#include "platform/ads_sdk/ad_network_settings.h"
#include "platform/ads_sdk/ad_scheduler.h"
#include "platform/ads_sdk/ad_types.h"
#include "platform/core/system.h"

namespace offroad {

class AdPresenter;
class BannerView;
class Engine;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;

// One request the network received (tests and the "no request without consent" check).
struct AdRequestRecord {
  std::string unit_id;
  CreativeFormat format;
  uint64_t number;  // the how-many-th request of this unit
  bool filled;
};

class AdNetwork : public System {
 public:
  AdNetwork(Engine& engine, AdNetworkSettings settings);
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // Makes the network from the engine's settings (or the given ones), registers it as a
  // service and in the frame. Replaces an earlier one.
  static AdNetwork& install(Engine& engine);
  static AdNetwork& install(Engine& engine, AdNetworkSettings settings);
  static AdNetwork* of(const Engine& engine);
  // Stops the engine's network, if there is one (the app, before analytics shut down).
  static void shutdown(Engine& engine);

  // Starts the network; `on_complete` receives the adapter report on a network thread.
  void initialize(std::function<void(const AdapterStatusMap&)> on_complete);
  bool initialized() const { return initialized_.load(); }

  std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id);
  std::shared_ptr<RewardedAd> create_rewarded(const std::string& unit_id);
  std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size, AdPosition position);
  // Asks for a rewarded interstitial; `completion` runs on a network thread with the ad,
  // or with null and the error.
  using RewardedInterstitialCompletion =
      std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
  void load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                  RewardedInterstitialCompletion completion);

  // The main-thread dispatcher: runs `work` on the main thread in the next frame update.
  void execute_in_update(std::function<void()> work);

  // --- Looking in (tests, automation, benchmarks) ---
  const AdNetworkSettings& settings() const { return settings_; }
  AdPresenter& presenter() { return *presenter_; }
  std::vector<AdRequestRecord> requests() const;
  size_t request_count() const;
  size_t initialize_count() const { return initialize_calls_.load(); }
  AdInventory& inventory() { return *inventory_; }
  // Waits until no event is due or being raised (free-running tests); false on a timeout.
  bool wait_idle(std::chrono::milliseconds max_wait = std::chrono::milliseconds(5000));

  void stop();
  bool stopped() const { return stopped_.load(); }

  // --- System ---
  void begin_frame(Engine& engine) override;
  void end_frame(Engine& engine) override;

 private:
  friend class AdObject;
  friend class FullScreenAd;
  friend class LoadableFullScreenAd;
  friend class RewardedInterstitialAd;
  friend class BannerView;

  using Answer = std::function<void(std::optional<Creative>, std::optional<AdError>)>;
  // A request of an ad unit (main thread): answered on the network thread.
  void request(const std::string& unit_id, CreativeFormat format, Answer answer);
  // Runs `event` on the presentation thread (show-time events: opening, paid, reward, closed).
  void raise_presentation(std::function<void()> event);
  uint64_t next_serial() { return ++serial_; }
  void open_link(const std::string& url);  // main thread
  AdValue impression_value(uint64_t serial) const;
  double clock() const;

  Engine& engine_;
  AdNetworkSettings settings_;
  std::unique_ptr<AdInventory> inventory_;
  std::unique_ptr<AdScheduler> network_thread_;
  std::unique_ptr<AdScheduler> presentation_thread_;
  std::unique_ptr<AdPresenter> presenter_;
  std::atomic<bool> initialized_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<size_t> initialize_calls_{0};
  std::atomic<uint64_t> serial_{0};
  mutable std::mutex mutex_;
  std::vector<AdRequestRecord> requests_;           // under mutex_
  std::vector<std::pair<std::string, uint64_t>> unit_counts_;  // under mutex_
};

// 0..1 from a seed and two more numbers, the same on every machine.
double ad_network_draw(uint64_t seed, const std::string& unit_id, uint64_t number, uint64_t salt);

}  // namespace offroad
