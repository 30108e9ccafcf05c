#pragma once
// The one way game code reaches the saved progress: the running engine's preference store,
// with reads that give the documented defaults and writes that are skipped when an engine
// has no store (unit tests build engines without one), and the selected game mode.
#include <string>
#include <string_view>

#include "platform/core/core.h"

namespace offroad {

class PrefsStore;

// "SelectedModeIndex": 1 stunt ("StuntMode"), 2 off-road ("Offroad"), 3 rainy night
// ("Offroad Drive Scene Night"). Anything else reads as None.
enum class GameMode : int { None = 0, Stunt = 1, Offroad = 2, Night = 3 };

GameMode game_mode_from_index(int mode_index);
// The scene that plays a mode ("" for None).
std::string_view scene_of(GameMode mode);

namespace progress {

// The engine's preference store, or null when it has none.
PrefsStore* store(const Engine& engine);

int get_int(const Engine& engine, std::string_view key, int default_value = 0);
float get_float(const Engine& engine, std::string_view key, float default_value = 0.f);
std::string get_string(const Engine& engine, std::string_view key, std::string_view default_value = {});
void set_int(const Engine& engine, std::string_view key, int value);
void set_float(const Engine& engine, std::string_view key, float value);
void set_string(const Engine& engine, std::string_view key, std::string_view value);

// The mode stored in "SelectedModeIndex" (None when absent or out of range).
GameMode selected_mode(const Engine& engine);

}  // namespace progress
}  // namespace offroad
