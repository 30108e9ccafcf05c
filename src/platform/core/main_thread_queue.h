#pragma once
// Work handed to the main thread from other threads (SDK callbacks, web request
// completions, analytics dependency checks). The engine drains it once a frame, before
// the components' updates, so queued work runs as game logic on the one game thread.
#include <functional>
#include <mutex>
#include <vector>

namespace offroad {

class MainThreadQueue {
 public:
  // Safe from any thread.
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }

  // Runs everything queued so far (main thread only). Work posted while draining runs on
  // the next drain. Returns how many items ran.
  size_t drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& work : batch) work();
    return batch.size();
  }

  bool empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace offroad
