#pragma once
// The plain values of the local ad network: requests, errors, rewards, paid values, banner
// sizes and positions, the adapter report of initialisation, and AdEvent, the list of
// handlers an ad raises from the network's own threads (LoadableAdEvents: a loadable ad's).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace offroad {

// An ad request. The game sends plain, empty requests: no consent or targeting data.
struct AdRequest {};

// Why a load (or a show) failed. Codes follow the usual mobile ads numbering.
struct AdError {
  enum Code : int { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, AlreadyShowing = 4, NotReady = 5 };
  int code = InternalError;
  std::string domain = "offroad.ads";
  std::string message;

  // "Code: 3, Domain: offroad.ads, Message: No fill." — what handlers log.
  std::string to_string() const;
  const std::string& GetMessage() const { return message; }
};

// What a rewarded ad pays out when watched to the end.
struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

// The revenue of one impression (the paid event).
struct AdValue {
  int64_t value_micros = 0;
  std::string currency_code = "USD";
};

// Banner sizes in density-independent points.
struct AdSize {
  enum class Kind { Banner, MediumRectangle, SmartBanner, AnchoredAdaptive };
  Kind kind = Kind::Banner;
  int width = 320;
  int height = 50;

  static AdSize Banner() { return {Kind::Banner, 320, 50}; }
  static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  // Full screen width; the height follows the screen (see AdPresenter).
  static AdSize SmartBanner() { return {Kind::SmartBanner, -1, -1}; }
  static AdSize AnchoredAdaptive(int width) { return {Kind::AnchoredAdaptive, width, -1}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latency_ms = 0;
};

// The initialisation report: adapter class name → status, in the report's order.
using AdapterStatusMap = std::vector<std::pair<std::string, AdapterStatus>>;

// Handlers attached to one event of an ad. Attaching is safe from any thread; raising
// calls every handler attached so far, in order, on the raising thread.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void add(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }
  void clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  void raise(const Args&... args) const {
    std::vector<Handler> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (const auto& handler : copy) handler(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

// The events of an ad that is made empty and filled with load(): the banner, the
// interstitial and the rewarded video.
struct LoadableAdEvents {
  AdEvent<> on_loaded;
  AdEvent<AdError> on_failed_to_load;
  AdEvent<> on_opening;      // on screen over the game (a banner: its link opens)
  AdEvent<> on_closed;       // the player is back in the game
  AdEvent<AdValue> on_paid;  // an impression was paid for
};

}  // namespace offroad
