#include "drive/TimeController.h"

#include <cmath>

#include "drive/GameManager.h"
#include "drive/ObjectiveHandler.h"
#include "drive/level_objects.h"
#include "progress/game_prefs.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"

namespace offroad {

int TimeController::TimeEntryFor(GameMode mode, int level_index) {
  if (mode == GameMode::Stunt) return level_index;
  // Mode 2 cycles nine entries over its levels: level 9 uses entry 0, level 13 entry 4.
  // The night scene plays one of the same layouts.
  if (mode == GameMode::Offroad || mode == GameMode::Night) return level_index < 0 ? 0 : level_index % 9;
  return 0;
}

std::string TimeController::FormatTime(float remaining) {
  const int minutes = static_cast<int>(std::floor(std::fabs(remaining / 60.f)));
  const int seconds = static_cast<int>(remaining) % 60;
  return fmt::format("0{}:{}{}", minutes, seconds < 10 ? "0" : "", seconds);
}

void TimeController::start() {
  instance = this;
  Timeup = false;
  const GameMode mode = progress::selected_mode(engine());
  if (mode == GameMode::Stunt) {
    remainder = TimeEntryFor(mode, progress::get_int(engine(), keys::SelectedLevelIndex, 0));
  } else if (mode == GameMode::Offroad) {
    remainder = TimeEntryFor(mode, progress::get_int(engine(), keys::SelectedLevelIndex1, 0));
  } else if (mode == GameMode::Night) {
    // The night scene has no level key of its own for its course: the layout it plays.
    const ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
    remainder = TimeEntryFor(mode, objectives ? objectives->currentLevel : 0);
  } else {
    remainder = 0;
  }
  if (remainder >= 0 && static_cast<size_t>(remainder) < timeToCompleteLevels.size()) {
    timeToCompleteLevel = static_cast<float>(timeToCompleteLevels[remainder]);
  } else if (!timeToCompleteLevels.empty()) {
    // A level beyond the table (a damaged store): the longest time rather than an instant fail.
    int longest = 0;
    for (int t : timeToCompleteLevels) longest = std::max(longest, t);
    log_error(fmt::format("GG >> no countdown entry {} (table of {}); using {} s", remainder, timeToCompleteLevels.size(), longest));
    timeToCompleteLevel = static_cast<float>(longest);
  }
  isTimeOver = false;
}

void TimeController::update() {
  const std::string shown = FormatTime(timeToCompleteLevel);
  if (timeToCompleteLevel >= 0) timeToCompleteLevel -= time().delta_time;
  if (Text* text = timecounterText.get()) text->set_text(shown);
  if (timeToCompleteLevel < 0 && !isTimeOver) {
    Timeup = true;
    if (GameManager* manager = GameManager::instance.get()) manager->OnFailAfter(1);
    isTimeOver = true;
  }
}

void TimeController::starton_failtime() {
  timeToCompleteLevel = 10;
  isTimeOver = false;
  // The level goes on: it is no longer lost on time (a fail zone then shows the fail
  // dialog, and the next time-out the time-up dialog again).
  Timeup = false;
}

}  // namespace offroad
