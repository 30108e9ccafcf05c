#pragma once
// The base of everything the engine owns and hands out handles to.
#include <string>

#include "platform/core/handle.h"

namespace offroad {

class Object {
 public:
  Object() : id_(handle_table().add(this)) {}
  virtual ~Object() { handle_table().remove(id_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const = 0;
  HandleTable::Id handle_id() const { return id_; }

 private:
  HandleTable::Id id_;
};

template <class T>
Handle<T>::Handle(T* object) {
  if (object) id_ = static_cast<const Object*>(object)->handle_id();
}

template <class T>
T* Handle<T>::get() const {
  return static_cast<T*>(handle_table().get(id_));
}

}  // namespace offroad
