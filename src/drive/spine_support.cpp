/*
 * Reads and writes integer preferences through an engine's service list, and switches or moves
 * objects for scene components.
 */
#include "drive/spine_support.h"

#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"

namespace offroad::spine {

// The cast lets callers that hold a const Engine still write preferences.
PrefsStore* prefs(const Engine& engine) { return const_cast<Engine&>(engine).services().get<PrefsStore>(); }

int get_int(const Engine& engine, std::string_view key, int default_value) {
  PrefsStore* store = prefs(engine);
  return store ? store->get_int(key, default_value) : default_value;
}

void set_int(const Engine& engine, std::string_view key, int value) {
  if (PrefsStore* store = prefs(engine)) store->set_int(key, value);
}

int selected_mode(const Engine& engine) { return get_int(engine, keys::SelectedModeIndex, 0); }

// 37 gives layout 7 and 40 gives 0. Negatives are caught first because % keeps the sign: -3 % 10
// is -3.
int layout_of(int level_index) { return level_index < 0 ? 0 : level_index % 10; }

void set_collider_enabled(GameObject& object, bool enabled) {
  if (auto* collider = object.get_component<Collider>()) collider->set_enabled(enabled);
}

void place_at(GameObject& object, const GameObject& where) {
  object.transform().set_position_and_rotation(where.transform().position(), where.transform().rotation());
}

}  // namespace offroad::spine
