#pragma once
// The game analytics service: design, progression and resource events, recorded in the
// local event store under the service name "game".
//
// - initialize() starts the service for the run (it records one "init" event with the
//   build). A second call is harmless and does nothing: the analytics facade and the ad
//   manager both initialise it on their own paths.
// - Events before initialize(), and events that fail the checks below, are dropped: each
//   is counted in dropped_count() and logged as a warning. Nothing here throws, so a bad
//   event never disturbs the game.
// - Every operation is safe from any thread (the ad SDK's threads send design events).
//
// Recorded names: a design event under its id; a progression event as
// "Status:progression01[:progression02]" ("Start:GA_Level_No:Level_3_Start"); a resource
// event as "Flow:currency:itemType[:itemId]" ("Sink:_Coins_:Paint"). The parts are also
// fields of the event (status, progression01, progression02; flow, currency, amount,
// item_type, item_id).
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace offroad {

class AnalyticsEventStore;

enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class ResourceFlowType : int { Undefined = 0, Source = 1, Sink = 2 };

std::string_view progression_status_name(ProgressionStatus status);  // "Start"...
std::string_view resource_flow_name(ResourceFlowType flow);          // "Undefined", "Source", "Sink"

struct GameAnalyticsSettings {
  std::string build;  // recorded with initialize(); the app's version
};

class GameAnalyticsService {
 public:
  explicit GameAnalyticsService(AnalyticsEventStore& store, GameAnalyticsSettings settings = {});
  GameAnalyticsService(const GameAnalyticsService&) = delete;
  GameAnalyticsService& operator=(const GameAnalyticsService&) = delete;

  void initialize();
  bool is_initialized() const { return initialized_.load(std::memory_order_acquire); }

  void design_event(std::string_view event_id);
  // `progression02` may be empty (one progression string).
  void progression_event(ProgressionStatus status, std::string_view progression01, std::string_view progression02 = {});
  void resource_event(ResourceFlowType flow, std::string_view currency, float amount, std::string_view item_type,
                      std::string_view item_id);

  std::uint64_t dropped_count() const { return dropped_.load(); }

  // The events so far reach analytics.db (the app calls it on pause; see the store).
  void flush();
  // No more events are accepted from this service; what it accepted is flushed.
  void shutdown();

  AnalyticsEventStore& store() { return store_; }

 private:
  bool accept(std::string_view what, std::string_view id);
  void drop(std::string_view reason);

  AnalyticsEventStore& store_;
  GameAnalyticsSettings settings_;
  std::atomic<bool> initialized_{false};
  std::atomic<bool> shut_down_{false};
  std::atomic<std::uint64_t> dropped_{0};
};

// The checks both services apply to a name: not empty, at most 256 bytes, no control
// characters. Returns what is wrong, or an empty view when the name is fine.
std::string_view event_name_problem(std::string_view name);
inline constexpr std::size_t kMaxEventNameBytes = 256;

}  // namespace offroad
