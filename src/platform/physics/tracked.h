#pragma once
// A setting of a collider or rigid body that reads as its value and tells its component
// when it is written: the physics world then looks again at that component alone before
// the next step, instead of comparing every collider's settings every step.
//
//   box->size = {2, 1, 2};      // noticed
//   Vec3 s = box->size;         // reads as a Vec3
//   float w = box->size->x;     // members through ->
#include <utility>

#include "platform/core/field_traits.h"

namespace offroad {

// `Owner` (the component the setting belongs to) has a setting_changed() that Tracked may
// call (a friend: `template <class> friend class Tracked;`). No base class is needed, so
// the component keeps a single line of bases (dynamic casts over components stay cheap).
template <class T>
class Tracked {
 public:
  template <class Owner>
  Tracked(Owner* owner, T value) : owner_(owner), changed_(&tell<Owner>), value_(std::move(value)) {}
  Tracked(const Tracked&) = delete;
  // Copies the value only (a template copy's component keeps its own owner).
  Tracked& operator=(const Tracked& other) { return *this = other.value_; }
  Tracked& operator=(const T& value) {
    value_ = value;
    changed_(owner_);
    return *this;
  }
  Tracked& operator=(T&& value) {
    value_ = std::move(value);
    changed_(owner_);
    return *this;
  }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  template <class Owner>
  static void tell(void* owner) {
    static_cast<Owner*>(owner)->setting_changed();
  }

  void* owner_;
  void (*changed_)(void*);
  T value_;
};

// In scene files a tracked setting reads and writes as its value.
template <class T>
struct FieldTraits<Tracked<T>> {
  static void read(Tracked<T>& v, const nlohmann::json& j, const FieldReader& reader) {
    T value = v.get();
    FieldTraits<T>::read(value, j, reader);
    v = std::move(value);
  }
  static nlohmann::json write(const Tracked<T>& v) { return FieldTraits<T>::write(v.get()); }
  static void remap(Tracked<T>& v, const ReferenceMap& map) {
    T value = v.get();
    FieldTraits<T>::remap(value, map);
    v = std::move(value);
  }
};

}  // namespace offroad
