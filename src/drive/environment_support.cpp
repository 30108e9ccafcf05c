/*
 * Reads the saved choices from the prefs store on every call and keeps no copy, so a changed
 * choice is seen by the next call.
 */
#include "drive/environment_support.h"

#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"
#include "progress/game_prefs.h"

namespace offroad::environment {

namespace {
int read_int(const Engine& engine, std::string_view key) {
  const PrefsStore* store = progress::store(engine);
  return store ? store->get_int(key, 0) : 0;
}
}  // namespace

int selected_environment(const Engine& engine) { return read_int(engine, keys::SelectedEnvIndex); }
int selected_mode2_level(const Engine& engine) { return read_int(engine, keys::SelectedLevelIndex1); }

}  // namespace offroad::environment
