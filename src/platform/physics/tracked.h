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

// The component a tracked setting belongs to.
class TrackedOwner {
 public:
  virtual void setting_changed() = 0;

 protected:
  ~TrackedOwner() = default;
};

template <class T>
class Tracked {
 public:
  Tracked(TrackedOwner* owner, T value) : owner_(owner), value_(std::move(value)) {}
  Tracked(const Tracked&) = delete;
  // Copies the value only (a template copy's component keeps its own owner).
  Tracked& operator=(const Tracked& other) { return *this = other.value_; }
  Tracked& operator=(const T& value) {
    value_ = value;
    owner_->setting_changed();
    return *this;
  }
  Tracked& operator=(T&& value) {
    value_ = std::move(value);
    owner_->setting_changed();
    return *this;
  }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  TrackedOwner* owner_;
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
