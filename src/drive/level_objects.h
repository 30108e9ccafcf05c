#pragma once
// Small helpers the drive scene's level components share: the layout a mode-2 level index
// plays, switching a checkpoint's trigger, and placing an object at a marker.
#include "platform/core/core.h"

namespace offroad {

// A mode-2 level index to its layout (0-9). Mode 2 shares ten layouts among its levels;
// a negative index from a damaged store counts as 0.
int layout_of(int level_index);
// The first collider of an object on or off (a checkpoint's box trigger).
void set_collider_enabled(GameObject& object, bool enabled);
// Places `object` at `where`'s world position and rotation.
void place_at(GameObject& object, const GameObject& where);

}  // namespace offroad
