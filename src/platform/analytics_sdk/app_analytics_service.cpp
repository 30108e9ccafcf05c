/*
 * Checks named events and passes them to the shared event store, counting those that are not
 * recorded, and answers dependency checks from short-lived threads. Each check waits on a
 * condition variable, then posts its answer to the main-thread queue. shut_down_ stops both paths,
 * and checks_mutex_ ties it to the thread list so that shutdown() can join each thread that was
 * started.
 */
#include "platform/analytics_sdk/app_analytics_service.h"

#include <chrono>

#include <fmt/format.h>

#include "platform/analytics_sdk/analytics_event_store.h"
#include "platform/analytics_sdk/game_analytics_service.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"

namespace offroad {

AppAnalyticsService::AppAnalyticsService(AnalyticsEventStore& store, AppAnalyticsSettings settings)
    : store_(store), settings_(std::move(settings)) {}

AppAnalyticsService::~AppAnalyticsService() { shutdown(); }

void AppAnalyticsService::set_analytics_collection_enabled(bool enabled) {
  enabled_.store(enabled, std::memory_order_release);
}

void AppAnalyticsService::log_event(std::string_view name, EventFields parameters) {
  // Names are checked before the collection switch, so a malformed one throws even while
  // collection is off.
  if (std::string_view problem = event_name_problem(name); !problem.empty())
    throw AnalyticsEventError(fmt::format("app analytics: event \"{}\" refused: {}", name, problem));
  for (const EventField& parameter : parameters)
    if (std::string_view problem = event_name_problem(parameter.key); !problem.empty())
      throw AnalyticsEventError(fmt::format("app analytics: parameter \"{}\" of event \"{}\" refused: {}",
                                            parameter.key, name, problem));
  // The store is reached only when collection is on and the service still runs; an event the store
  // turns down counts as dropped as well.
  if (!collection_enabled() || shut_down_.load(std::memory_order_acquire) ||
      !store_.record(kAppService, kNamedKind, std::string(name), std::move(parameters)))
    ++dropped_;
}

DependencyStatus AppAnalyticsService::check_dependencies() const {
  if (settings_.dependency_status) return *settings_.dependency_status;
  return store_.is_open() ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
}

void AppAnalyticsService::check_and_fix_dependencies_async(MainThreadQueue& main_thread,
                                                           std::function<void(DependencyStatus)> continuation) {
  // Testing shut_down_ and adding the thread under one lock means shutdown() either finds the
  // thread in checks_ or no thread is started.
  std::lock_guard lock(checks_mutex_);
  if (shut_down_) return;
  checks_.emplace_back([this, &main_thread, continuation = std::move(continuation)]() mutable {
    {
      std::unique_lock wait_lock(checks_mutex_);
      // True means shutdown was signalled; false means the delay ran out and the check goes ahead.
      if (checks_wake_.wait_for(wait_lock, std::chrono::duration<double>(settings_.dependency_check_seconds),
                                [&] { return shut_down_.load(); }))
        return;  // shutting down: nobody is waiting for the answer any more
    }
    const DependencyStatus status = check_dependencies();
    // The posted function holds only the continuation and the status, not this service, so it can
    // still run after the service is gone.
    main_thread.post([continuation = std::move(continuation), status] { continuation(status); });
  });
}

void AppAnalyticsService::flush() { store_.flush(); }

void AppAnalyticsService::shutdown() {
  std::vector<std::thread> checks;
  {
    // The flag is set under the mutex so that a check about to wait cannot miss the wake-up. The
    // threads are swapped out and joined after the lock is released, because a waking check needs
    // the same mutex. A second call finds an empty list and just flushes again.
    std::lock_guard lock(checks_mutex_);
    shut_down_.store(true, std::memory_order_release);
    checks.swap(checks_);
  }
  checks_wake_.notify_all();
  for (std::thread& check : checks) check.join();
  store_.flush();
}

}  // namespace offroad
