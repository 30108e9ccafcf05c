#pragma once
// Generation-checked handles. Every engine object (game object or component) owns one
// slot of the process-wide handle table; a handle remembers the slot and its generation
// and reads as empty once the object is gone, so a reference to a destroyed object is
// "missing", never a dangling pointer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace offroad {

class Object;

class HandleTable {
 public:
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
  };

  Id add(Object* object);
  void remove(Id id);
  Object* get(Id id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  size_t live_count() const { return live_; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
    uint32_t next_free = 0;
  };
  std::vector<Slot> slots_;
  uint32_t free_head_ = UINT32_MAX;
  size_t live_ = 0;
};

// The table of the process. Objects of every engine instance share it, so a static
// reference held across an engine restart (tests) still reads as empty, never stale.
HandleTable& handle_table();

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object);  // defined in object.h (needs Object complete)

  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { id_ = {}; }

  // Same target (both empty counts as equal).
  bool operator==(const Handle& other) const {
    return id_.index == other.id_.index && id_.generation == other.id_.generation;
  }
  bool operator==(const T* object) const { return get() == object; }

  HandleTable::Id id() const { return id_; }
  // Was set to something (even if that is gone now).
  bool was_assigned() const { return id_.generation != 0; }

 private:
  HandleTable::Id id_;
};

}  // namespace offroad
