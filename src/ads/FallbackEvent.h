#pragma once
// A tier's fallback event: registrations of one hook that loads the format again. A
// failed tier raises the event of the tier below, which runs the load at once for that
// tier. Main thread only.
//
// Registering appends one entry and unregistering removes the most recent one; raising
// runs every entry, in order, over the list as it was when raising began (every run after
// the first finds the format loading and returns). Entries are all alike, so no more than
// kMaxEntries are kept: more would only add runs that return at once, and a run of
// failures would otherwise grow the list without end.
#include <functional>
#include <vector>

namespace offroad {

class FallbackEvent {
 public:
  static constexpr size_t kMaxEntries = 3;

  void Register(std::function<void()> hook) {
    if (entries_.size() < kMaxEntries) entries_.push_back(std::move(hook));
  }
  void Unregister() {
    if (!entries_.empty()) entries_.pop_back();
  }
  bool HasRegistrations() const { return !entries_.empty(); }
  size_t count() const { return entries_.size(); }
  void Raise() {
    std::vector<std::function<void()>> snapshot = entries_;
    for (auto& hook : snapshot) hook();
  }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::function<void()>> entries_;
};

}  // namespace offroad
