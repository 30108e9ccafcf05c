/*
 * Restores the saved mode, environment and level, lets the menu change them, and stores them again
 * just before loading the drive scene. The setters and level steps alter only the fields, then
 * call Refresh, which bounds Level by what is unlocked and rewrites the labels. The prefs are
 * written in Play alone, so a choice that is not played is not kept.
 */
#include "drive/DriveLevelPicker.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "progress/progress.h"

namespace offroad {

namespace {
PrefsStore* prefs_of(const Component& c) { return c.engine().services().get<PrefsStore>(); }
}  // namespace

void DriveLevelPicker::start() {
  if (PrefsStore* prefs = prefs_of(*this)) {
    const int mode = prefs->get_int(keys::SelectedModeIndex);
    if (mode == 1 || mode == 2) Mode = mode;
    Environment = std::clamp(prefs->get_int(keys::SelectedEnvIndex), 0, 1);
    // Mode has to be settled by now, because each mode keeps its level under its own key.
    Level = prefs->get_int(Mode == 1 ? keys::SelectedLevelIndex : keys::SelectedLevelIndex1);
  }
  Refresh();
}

int DriveLevelPicker::HighestUnlocked() const {
  PrefsStore* prefs = prefs_of(*this);
  const int unlocked = !prefs ? 0
                       : Mode == 1 ? prefs->get_int(keys::UnlockedLevels)
                                   : prefs->get_int(keys::unlocked_levels_mode2(Environment));
  // The stored value is used as a zero-based index: in mode 1, 25 becomes 20 and -3 becomes 0.
  // Without a store only level 0 can be picked.
  return std::clamp(unlocked, 0, LevelCount(Mode) - 1);
}

void DriveLevelPicker::SetMode(int mode) {
  if (mode != 1 && mode != 2) return;
  Mode = mode;
  if (Mode == 1) Environment = 0;  // the stunt mode is green only
  Refresh();
}

void DriveLevelPicker::SetEnvironment(int environment) {
  if (Mode != 2 || environment < 0 || environment > 1) return;
  Environment = environment;
  Refresh();
}

void DriveLevelPicker::NextLevel() {
  // This may step past the limit; Refresh pulls it back, so with 4 as the highest unlocked index,
  // 5 becomes 4 again.
  Level += 1;
  Refresh();
}

void DriveLevelPicker::PreviousLevel() {
  Level -= 1;
  Refresh();
}

void DriveLevelPicker::Play() {
  Refresh();
  if (PrefsStore* prefs = prefs_of(*this)) {
    prefs->set_int(keys::SelectedModeIndex, Mode);
    prefs->set_int(keys::SelectedEnvIndex, Environment);
    prefs->set_int(Mode == 1 ? keys::SelectedLevelIndex : keys::SelectedLevelIndex1, Level);
  }
  Constants::SelectedMode = Mode == 1 ? "M_Race" : "R_F_Race";
  engine().time().time_scale = 1;
  engine().scenes().load_scene_async(Mode == 1 ? "StuntMode" : "Offroad");
}

void DriveLevelPicker::Refresh() {
  // Clamping comes before the labels so that they show the level Play would store. Index 0 reads
  // "LEVEL 1".
  Level = std::clamp(Level, 0, HighestUnlocked());
  if (Text* t = ModeText.get())
    t->set_text(Mode == 1 ? "STUNT MODE" : Environment == 1 ? "OFFROAD - SNOW" : "OFFROAD - GREEN");
  if (Text* t = LevelText.get()) t->set_text(fmt::format("LEVEL {}", Level + 1));
  if (Text* t = CoinsText.get()) {
    PrefsStore* prefs = prefs_of(*this);
    t->set_text(std::to_string(prefs ? prefs->get_int(keys::Currency) : 0));
  }
}

}  // namespace offroad
