#pragma once
// The engine's services by type: the preference store, the physics world, the input,
// the renderer, the ad network... Components reach them through their engine:
//   engine().services().get<PrefsStore>()
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace offroad {

class Services {
 public:
  Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  ~Services() {
    // Last added first: later services may use earlier ones while shutting down.
    while (!order_.empty()) {
      entries_.erase(order_.back());
      order_.pop_back();
    }
  }

  // Owns the service; registered under its own type.
  template <class T>
  T& add(std::unique_ptr<T> service) {
    return add_as<T, T>(std::move(service));
  }
  // Owns the service; registered under `Interface` (found with get<Interface>()).
  template <class Interface, class T>
  T& add_as(std::unique_ptr<T> service) {
    T& ref = *service;
    std::type_index key(typeid(Interface));
    remove<Interface>();
    entries_[key] = Entry{static_cast<Interface*>(&ref), std::shared_ptr<void>(std::move(service))};
    order_.push_back(key);
    return ref;
  }
  // Does not own it: the caller keeps it alive while registered.
  template <class Interface>
  void set(Interface* service) {
    std::type_index key(typeid(Interface));
    remove<Interface>();
    if (!service) return;
    entries_[key] = Entry{service, nullptr};
    order_.push_back(key);
  }
  template <class Interface>
  Interface* get() const {
    auto it = entries_.find(std::type_index(typeid(Interface)));
    return it == entries_.end() ? nullptr : static_cast<Interface*>(it->second.pointer);
  }
  template <class Interface>
  void remove() {
    std::type_index key(typeid(Interface));
    if (entries_.erase(key))
      for (auto it = order_.begin(); it != order_.end(); ++it)
        if (*it == key) { order_.erase(it); break; }
  }

 private:
  struct Entry {
    void* pointer = nullptr;
    std::shared_ptr<void> owner;
  };
  std::unordered_map<std::type_index, Entry> entries_;
  std::vector<std::type_index> order_;
};

}  // namespace offroad
