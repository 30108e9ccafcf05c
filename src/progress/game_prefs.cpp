/*
 * Connects the engine's preference store to game code and turns the stored mode number into a
 * GameMode and its scene name. Each accessor looks the store up again through store(), so no
 * pointer is kept between calls. Reads then return the caller's default if there is no store, and
 * writes do nothing. selected_mode runs one of these reads through game_mode_from_index.
 */
#include "progress/game_prefs.h"

#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"

namespace offroad {

GameMode game_mode_from_index(int mode_index) {
  switch (mode_index) {
    case 1: return GameMode::Stunt;
    case 2: return GameMode::Offroad;
    case 3: return GameMode::Night;
    default: return GameMode::None;
  }
}

// The switch has no default label. None breaks out to the empty return below, as does any value
// cast from outside the enum.
std::string_view scene_of(GameMode mode) {
  switch (mode) {
    case GameMode::Stunt: return "StuntMode";
    case GameMode::Offroad: return "Offroad";
    case GameMode::Night: return "Offroad Drive Scene Night";
    case GameMode::None: break;
  }
  return {};
}

namespace progress {

PrefsStore* store(const Engine& engine) { return engine.services().get<PrefsStore>(); }

int get_int(const Engine& engine, std::string_view key, int default_value) {
  const PrefsStore* prefs = store(engine);
  return prefs ? prefs->get_int(key, default_value) : default_value;
}

float get_float(const Engine& engine, std::string_view key, float default_value) {
  const PrefsStore* prefs = store(engine);
  return prefs ? prefs->get_float(key, default_value) : default_value;
}

std::string get_string(const Engine& engine, std::string_view key, std::string_view default_value) {
  const PrefsStore* prefs = store(engine);
  return prefs ? prefs->get_string(key, default_value) : std::string(default_value);
}

// Returns nothing, so a caller cannot tell a skipped write from a stored one.
void set_int(const Engine& engine, std::string_view key, int value) {
  if (PrefsStore* prefs = store(engine)) prefs->set_int(key, value);
}

void set_float(const Engine& engine, std::string_view key, float value) {
  if (PrefsStore* prefs = store(engine)) prefs->set_float(key, value);
}

void set_string(const Engine& engine, std::string_view key, std::string_view value) {
  if (PrefsStore* prefs = store(engine)) prefs->set_string(key, value);
}

GameMode selected_mode(const Engine& engine) {
  // The default 0 matches no case in game_mode_from_index, so an absent key becomes None, just as
  // a stored 7 does.
  return game_mode_from_index(get_int(engine, keys::SelectedModeIndex, 0));
}

}  // namespace progress
}  // namespace offroad
