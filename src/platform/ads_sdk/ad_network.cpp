/*
 * Simulates an ad network inside the game: it decides whether and when a request is filled, and
 * delivers the answers through two schedulers, one for network answers and one for presentation
 * events. Fill, delay and impression value come from seeded draws, so the same seed, unit and
 * request number give the same outcome. The engine's frame callbacks drive the presenter, and in
 * lockstep mode they also advance both schedulers to the frame's time. After stop, new requests
 * and initialisations are ignored.
 */
#include "platform/ads_sdk/ad_network.h"

#include <fmt/format.h>

#include "platform/ads_sdk/ad_presenter.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/rewarded_ad.h"
#include "platform/ads_sdk/rewarded_interstitial_ad.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace offroad {
namespace {

// Unsigned arithmetic wraps by definition, which the mixing relies on. The addition comes first
// because the shifts and multiplications alone would map 0 to 0.
uint64_t mix(uint64_t x) {  // splitmix64's finaliser
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

uint64_t fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  // Reading the bytes as unsigned char keeps values above 0x7f from being sign-extended before the
  // XOR.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// How long the main thread waits at the end of a frame for the network's due events.
constexpr std::chrono::milliseconds kLockstepWait{2000};

}  // namespace

// A pure function of its four inputs, with no stored generator state, so the order in which
// threads ask does not change a result. The salt separates draws for the same request: 1 decides
// the fill, 2 the delay, and 3 serves impression_value.
double ad_network_draw(uint64_t seed, const std::string& unit_id, uint64_t number, uint64_t salt) {
  uint64_t x = mix(mix(seed ^ fnv1a(unit_id)) ^ mix(number * 0x632be59bd9b4e019ull + salt));
  // Dropping 11 bits leaves 53, which a double holds exactly; the divisor is 2 to the power 53.
  // The result is at least 0 and strictly below 1.
  return static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0);
}

std::string AdError::to_string() const { return fmt::format("Code: {}, Domain: {}, Message: {}", code, domain, message); }

AdNetwork::AdNetwork(Engine& engine, AdNetworkSettings settings) : engine_(engine), settings_(std::move(settings)) {
  AdInventorySettings inventory;
  inventory.folder = engine.app().shipped_data_path / "ads";
  inventory.server_url = settings_.server_url;
  inventory.timeout_ms = settings_.request_timeout_ms;
  inventory.max_bytes = settings_.max_creative_bytes;
  inventory_ = std::make_unique<AdInventory>(std::move(inventory));
  network_thread_ = std::make_unique<AdScheduler>("ads-network", settings_.lockstep);
  presentation_thread_ = std::make_unique<AdScheduler>("ads-presentation", settings_.lockstep);
  presenter_ = std::make_unique<AdPresenter>(engine, *this);
}

AdNetwork::~AdNetwork() { stop(); }

AdNetwork& AdNetwork::install(Engine& engine) { return install(engine, AdNetworkSettings::from(engine.settings())); }

AdNetwork& AdNetwork::install(Engine& engine, AdNetworkSettings settings) {
  if (AdNetwork* old = of(engine)) {
    // The old network is stopped and taken out of the engine's systems before its successor is
    // added, so the two are not both driven by frames.
    old->stop();
    engine.remove_system(*old);
  }
  // Ownership passes to the engine's services; add_system below receives only a reference.
  AdNetwork& network = engine.services().add(std::make_unique<AdNetwork>(engine, std::move(settings)));
  engine.add_system(network);
  return network;
}

AdNetwork* AdNetwork::of(const Engine& engine) { return engine.services().get<AdNetwork>(); }

void AdNetwork::shutdown(Engine& engine) {
  if (AdNetwork* network = of(engine)) network->stop();
}

void AdNetwork::stop() {
  // The exchange lets just the first caller through, so an explicit shutdown followed by the
  // destructor does the work once.
  if (stopped_.exchange(true)) return;
  network_thread_->stop();
  presentation_thread_->stop();
  presenter_->clear();
}

void AdNetwork::initialize(std::function<void(const AdapterStatusMap&)> on_complete) {
  if (stopped()) return;
  ++initialize_calls_;
  log("Ads SDK: initialising");
  int slowest = settings_.init_latency_ms;
  // The adapters count as starting together after the base delay, so the slowest one decides: a
  // base of 200 ms with adapters of 100 and 300 ms gives 500 ms, not 600. Without adapters the
  // base delay remains.
  for (const auto& [name, status] : settings_.adapters) slowest = std::max(slowest, settings_.init_latency_ms + status.latency_ms);
  network_thread_->post(slowest / 1000.0, [this, on_complete = std::move(on_complete)] {
    // Set before the callback, so that code called from there already sees the network as
    // initialised. The callback runs from the network scheduler, not directly from this call.
    initialized_ = true;
    if (on_complete) on_complete(settings_.adapters);
  });
}

std::shared_ptr<InterstitialAd> AdNetwork::create_interstitial(const std::string& unit_id) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(*this, unit_id, CreativeFormat::FullScreen));
}

std::shared_ptr<RewardedAd> AdNetwork::create_rewarded(const std::string& unit_id) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(*this, unit_id, CreativeFormat::FullScreen));
}

std::shared_ptr<BannerView> AdNetwork::create_banner(const std::string& unit_id, AdSize size, AdPosition position) {
  auto banner = std::shared_ptr<BannerView>(new BannerView(*this, unit_id, size, position));
  // The presenter is told about the banner before the caller receives it.
  presenter_->add_banner(banner);
  return banner;
}

// If the network is already stopped, request returns without answering, so completion is not
// called. Otherwise completion gets either the ad or an error, never both.
void AdNetwork::load_rewarded_interstitial(const std::string& unit_id, const AdRequest&,
                                           RewardedInterstitialCompletion completion) {
  auto ad = std::shared_ptr<RewardedInterstitialAd>(new RewardedInterstitialAd(*this, unit_id, CreativeFormat::FullScreen));
  // The request holds the ad until it is answered: nobody else has it yet.
  request(unit_id, CreativeFormat::FullScreen,
          [ad, completion = std::move(completion)](std::optional<Creative> creative, std::optional<AdError> error) {
            if (error) {
              if (completion) completion(nullptr, error);
              return;
            }
            ad->set_creative(std::move(*creative));
            // Set before completion runs, so the caller receives an ad that already counts as
            // loaded.
            ad->loaded_ = true;
            if (completion) completion(ad, std::nullopt);
          });
}

void AdNetwork::request(const std::string& unit_id, CreativeFormat format, Answer answer) {
  if (stopped()) return;
  // Sampled when the request is made, so a connection lost or regained during the delay does not
  // change the answer. Offline requests still use up a number and wait out the delay.
  const bool online = engine_.app().internet_reachability() != NetworkReachability::NotReachable;
  uint64_t number = 0;
  {
    std::lock_guard lock(mutex_);
    for (auto& [unit, count] : unit_counts_)
      if (unit == unit_id) number = ++count;
    // 0 means the unit was not found, as counting starts at 1. The lock makes finding and
    // increasing the count one step for concurrent requests.
    if (number == 0) unit_counts_.emplace_back(unit_id, number = 1);
  }
  const AdUnitBehaviour& b = settings_.behaviour_of(unit_id);
  // Draws are below 1, so a fill of 1 succeeds whenever online and a fill of 0 never does. With
  // 0.8, a draw of 0.79 fills and 0.80 does not.
  const bool fills = online && ad_network_draw(settings_.seed, unit_id, number, 1) < b.fill;
  // Jitter only adds to the delay: 300 ms with a jitter of 200 ms and a draw of 0.5 gives 400 ms,
  // passed on as 0.4 seconds.
  const double latency = (b.latency_ms + b.jitter_ms * ad_network_draw(settings_.seed, unit_id, number, 2)) / 1000.0;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({unit_id, format, number, fills});
  }
  log(fmt::format("Ads SDK: request #{} of {} ({})", number, unit_id, fills ? "fills" : "no fill"));
  network_thread_->post(latency, [this, online, fills, format, number, answer = std::move(answer)] {
    if (!online) return answer(std::nullopt, AdError{AdError::NetworkError, "offroad.ads", "Network error."});
    if (!fills) return answer(std::nullopt, AdError{AdError::NoFill, "offroad.ads", "No fill."});
    std::string why;
    // number counts per unit and includes unfilled requests, so the rotation can skip creatives,
    // and two units with the same format and number get the same one.
    std::optional<Creative> creative = inventory_->pick(format, number, &why);
    if (!creative) return answer(std::nullopt, AdError{AdError::NetworkError, "offroad.ads", "Request Error: " + why});
    answer(std::move(creative), std::nullopt);
  });
}

// The zero delay still goes through the scheduler, so the event does not run inside the caller.
void AdNetwork::raise_presentation(std::function<void()> event) { presentation_thread_->post(0, std::move(event)); }

void AdNetwork::execute_in_update(std::function<void()> work) { engine_.main_thread().post(std::move(work)); }

void AdNetwork::open_link(const std::string& url) { engine_.app().open_url(url); }

AdValue AdNetwork::impression_value(uint64_t serial) const {
  // Yields whole numbers from 1000 to 9999, since the cast cuts off the fraction; a draw of 0.5
  // gives 5500. The same serial gives the same value under one seed.
  return AdValue{static_cast<int64_t>(1000 + 9000 * ad_network_draw(settings_.seed, "impression", serial, 3)), "USD"};
}

std::vector<AdRequestRecord> AdNetwork::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can go through it while new requests are being recorded.
  return requests_;
}

size_t AdNetwork::request_count() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

bool AdNetwork::wait_idle(std::chrono::milliseconds max_wait) {
  // In lockstep, due events are advanced by end_frame, so there is nothing to wait for here.
  if (settings_.lockstep) return true;
  // Each scheduler gets the full limit in turn, so 500 ms can take up to about one second. If the
  // first does not become idle, the second is not waited for.
  return network_thread_->wait_idle(max_wait) && presentation_thread_->wait_idle(max_wait);
}

// Uses unscaled time, so the presenter keeps moving while the game's time scale is 0.
void AdNetwork::begin_frame(Engine& engine) { presenter_->update(engine.time().unscaled_delta_time); }

void AdNetwork::end_frame(Engine& engine) {
  if (!settings_.lockstep || stopped()) return;
  // Read once, so both schedulers advance to the same moment.
  const double now = engine.time().realtime_since_startup;
  // The network's answers raise presentation events and the other way round only through
  // the main thread, so one pass each is enough.
  if (!network_thread_->advance_to(now, kLockstepWait)) log_warning("Ads SDK: the network thread is slow to answer");
  // Each wait is bounded separately, so a frame can be held for about four seconds at worst; after
  // a timeout the game logs a warning and goes on.
  if (!presentation_thread_->advance_to(now, kLockstepWait)) log_warning("Ads SDK: the presentation thread is slow");
}

}  // namespace offroad
