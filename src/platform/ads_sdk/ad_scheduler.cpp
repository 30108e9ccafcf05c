/*
 * Runs posted tasks one at a time on a thread of its own, once the clock reaches their due time.
 * The clock is wall time since the start or, in lockstep, a value that moves only through
 * advance_to(). One mutex guards queue, clock and flags; it is released while a task runs, so a
 * task may post more. wake_ rouses the thread, settled_ those waiting for it.
 */
#include "platform/ads_sdk/ad_scheduler.h"

#include <exception>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace offroad {

AdScheduler::AdScheduler(std::string name, bool lockstep) : lockstep_(lockstep) {
  thread_ = std::thread([this, name = std::move(name)] {
    (void)name;
    loop();
  });
}

AdScheduler::~AdScheduler() { stop(); }

double AdScheduler::clock_locked() const {
  if (lockstep_) return lockstep_now_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double AdScheduler::now() const {
  std::lock_guard lock(mutex_);
  return clock_locked();
}

void AdScheduler::post(double delay_seconds, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push(Task{clock_locked() + std::max(0.0, delay_seconds), next_order_++, std::move(task)});
  }
  wake_.notify_one();
}

bool AdScheduler::settled_locked() const {
  return stopping_ || (!running_task_ && (tasks_.empty() || tasks_.top().due > clock_locked()));
}

// The lockstep clock never goes back. A task posted at 1.0 with a delay of 0.5 is due at 1.5:
// advancing to 1.25 doesn't wait for it, advancing to 1.5 does. False means the wait timed out.
bool AdScheduler::advance_to(double seconds, std::chrono::milliseconds max_wait) {
  std::unique_lock lock(mutex_);
  if (seconds > lockstep_now_) lockstep_now_ = seconds;
  // Wake the thread only for a task that is now due: it looks again after every task it
  // runs and every post wakes it, so a frame with nothing due costs no thread switch.
  if (!tasks_.empty() && tasks_.top().due <= clock_locked()) wake_.notify_one();
  return settled_.wait_for(lock, max_wait, [this] { return settled_locked(); });
}

// Also waits for tasks due later, which in lockstep need someone to advance the clock. Called from
// a task, it would wait for that task itself until the timeout.
bool AdScheduler::wait_idle(std::chrono::milliseconds max_wait) {
  std::unique_lock lock(mutex_);
  return settled_.wait_for(lock, max_wait, [this] { return stopping_ || (!running_task_ && tasks_.empty()); });
}

size_t AdScheduler::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size() + (running_task_ ? 1 : 0);
}

void AdScheduler::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  settled_.notify_all();
  // A task may call stop(), but a thread cannot join itself. Tasks still queued are dropped
  // without running.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  std::lock_guard lock(mutex_);
  while (!tasks_.empty()) tasks_.pop();
}

void AdScheduler::loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty()) {
      settled_.notify_all();
      wake_.wait(lock);
      continue;
    }
    double due = tasks_.top().due;
    double now = clock_locked();
    if (due > now) {
      settled_.notify_all();
      if (lockstep_)
        wake_.wait(lock);
      else
        wake_.wait_for(lock, std::chrono::duration<double>(due - now));
      continue;
    }
    Task task = std::move(const_cast<Task&>(tasks_.top()));
    tasks_.pop();
    // Set before unlocking, so that an empty queue is not taken for settled while its last task
    // still runs.
    running_task_ = true;
    lock.unlock();
    try {
      task.run();
    } catch (const std::exception& e) {
      log_error(fmt::format("Ads SDK: an event handler failed: {}", e.what()));
    } catch (...) {
      log_error("Ads SDK: an event handler failed");
    }
    task.run = nullptr;  // let go of what the task held before the next one
    lock.lock();
    running_task_ = false;
  }
  settled_.notify_all();
}

}  // namespace offroad
