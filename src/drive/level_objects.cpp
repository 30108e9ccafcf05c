/*
 * Stateless helpers that change only the object they are given; a missing collider is skipped.
 */
#include "drive/level_objects.h"

#include "platform/physics/collider.h"

namespace offroad {

// Index 23 gives layout 3; negatives are caught first because -3 % 10 is -3.
int layout_of(int level_index) { return level_index < 0 ? 0 : level_index % 10; }

void set_collider_enabled(GameObject& object, bool enabled) {
  if (auto* collider = object.get_component<Collider>()) collider->set_enabled(enabled);
}

void place_at(GameObject& object, const GameObject& where) {
  object.transform().set_position_and_rotation(where.transform().position(), where.transform().rotation());
}

}  // namespace offroad
