#include "platform/core/handle.h"

namespace offroad {

HandleTable& handle_table() {
  // The engine's one allocator-like global: a slot table that only hands out ids.
  static HandleTable table;
  return table;
}

HandleTable::Id HandleTable::add(Object* object) {
  uint32_t index;
  if (free_head_ != UINT32_MAX) {
    index = free_head_;
    free_head_ = slots_[index].next_free;
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.object = object;
  if (++slot.generation == 0) slot.generation = 1;
  ++live_;
  return {index, slot.generation};
}

void HandleTable::remove(Id id) {
  if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
  Slot& slot = slots_[id.index];
  slot.object = nullptr;
  ++slot.generation;  // every outstanding handle now reads empty
  if (slot.generation == 0) slot.generation = 1;
  slot.next_free = free_head_;
  free_head_ = id.index;
  --live_;
}

}  // namespace offroad
