#pragma once
// Small helpers shared by the drive scene's spine components: the preference store of the
// running engine (reads give the documented defaults and writes are skipped when a test
// engine has no store), the game mode, and the level layout of a mode-2 level index.
#include <string_view>

#include "platform/core/core.h"

namespace offroad {

class PrefsStore;

namespace spine {

PrefsStore* prefs(const Engine& engine);
int get_int(const Engine& engine, std::string_view key, int default_value = 0);
void set_int(const Engine& engine, std::string_view key, int value);
// "SelectedModeIndex" (0 when absent).
int selected_mode(const Engine& engine);
// A mode-2 level index to its layout (0-9). Mode 2 shares ten layouts among its levels;
// a negative index from a damaged store counts as 0.
int layout_of(int level_index);
// The first collider of an object on or off (a checkpoint's box trigger).
void set_collider_enabled(GameObject& object, bool enabled);
// Places `object` at `where`'s world position and rotation.
void place_at(GameObject& object, const GameObject& where);

}  // namespace spine
}  // namespace offroad
