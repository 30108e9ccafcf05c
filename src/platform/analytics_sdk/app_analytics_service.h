#pragma once
// The app analytics service: named events with optional parameters, recorded in the local
// event store under the service name "app".
//
// - Collection is off until set_analytics_collection_enabled(true) (the game switches it
//   on after the player's consent). While it is off, events are not recorded; they are
//   counted in dropped_count().
// - A malformed name (empty, over 256 bytes, control characters) is refused by throwing
//   AnalyticsEventError, on or off, as the platform's analytics SDKs do; the analytics
//   facade's guarded operations catch it.
// - check_and_fix_dependencies_async() answers on a worker thread after a short check and
//   hands the answer to the given main-thread queue, so the continuation runs as game logic.
//   It answers Available while the event store accepts events, UnavailableDisabled once it
//   is shut down (or the forced status of the settings, for test runs).
// - Safe from any thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics_sdk/analytics_settings.h"
#include "platform/analytics_sdk/dependency_status.h"
#include "platform/analytics_sdk/recorded_event.h"

namespace offroad {

class AnalyticsEventStore;
class MainThreadQueue;

class AnalyticsEventError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class AppAnalyticsService {
 public:
  explicit AppAnalyticsService(AnalyticsEventStore& store, AppAnalyticsSettings settings = {});
  ~AppAnalyticsService();  // waits for dependency checks in flight (they answer nothing then)
  AppAnalyticsService(const AppAnalyticsService&) = delete;
  AppAnalyticsService& operator=(const AppAnalyticsService&) = delete;

  void set_analytics_collection_enabled(bool enabled);
  bool collection_enabled() const { return enabled_.load(std::memory_order_acquire); }

  // Throws AnalyticsEventError for a malformed name or parameter name.
  void log_event(std::string_view name, EventFields parameters = {});

  // The continuation gets the status on the main thread (posted to `main_thread`, which
  // must outlive this service).
  void check_and_fix_dependencies_async(MainThreadQueue& main_thread, std::function<void(DependencyStatus)> continuation);

  std::uint64_t dropped_count() const { return dropped_.load(); }

  void flush();
  // No more events are accepted; checks in flight are cancelled; what was accepted is flushed.
  void shutdown();

  AnalyticsEventStore& store() { return store_; }

 private:
  DependencyStatus check_dependencies() const;

  AnalyticsEventStore& store_;
  AppAnalyticsSettings settings_;
  std::atomic<bool> enabled_{false};
  std::atomic<bool> shut_down_{false};
  std::atomic<std::uint64_t> dropped_{0};

  std::mutex checks_mutex_;
  std::condition_variable checks_wake_;  // shutdown cuts a check's wait short
  std::vector<std::thread> checks_;
};

}  // namespace offroad
