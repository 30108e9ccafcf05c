#pragma once
// Listeners that game code adds at run time to a UI event (a button's click, a slider's
// value), next to the bindings the scene file wrote. They are not saved or copied.
#include <functional>
#include <utility>
#include <vector>

namespace offroad {

template <class... Args>
class UiListeners {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for remove().
  int add(Listener listener) {
    listeners_.emplace_back(++last_id_, std::move(listener));
    return last_id_;
  }
  void remove(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void clear() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }

  void invoke(Args... args) const {
    // A copy: a listener may add or remove listeners.
    auto copy = listeners_;
    for (const auto& entry : copy) entry.second(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int last_id_ = 0;
};

}  // namespace offroad
