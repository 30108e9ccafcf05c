#pragma once
// The level countdown: counts the level's time down in game time, shows it as "0M:SS" and
// declares the fail once when it runs out.
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "progress/game_prefs.h"

namespace offroad {

class Text;

class TimeController : public Component {
 public:
  static inline Handle<TimeController> instance;
  // The time-out was handled (process-wide, as the level flow reads it).
  static inline bool isTimeOver = false;

  Handle<Text> timecounterText;           // shows the countdown
  std::vector<int> timeToCompleteLevels;  // seconds per level index
  float timeToCompleteLevel = 0;          // remaining seconds
  bool Timeup = false;
  int remainder = 0;                      // index into timeToCompleteLevels

  void start() override;
  void update() override;

  // Time-up continue: restart the countdown at 10 s.
  void starton_failtime();

  // The countdown text for a remaining time: "0" + minutes + ":" + seconds with a leading
  // zero below 10 (125.4 -> "02:05", 9.5 -> "00:09", 600 -> "010:00").
  static std::string FormatTime(float remaining);

  // The table index of a level: stunt its level, off-road and night its level modulo 9,
  // else 0.
  static int TimeEntryFor(GameMode mode, int level_index);
};

}  // namespace offroad
