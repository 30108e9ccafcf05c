#pragma once
// The stand-in main menu's level picker: chooses the mode, environment and an unlocked level,
// writes the selections a drive scene reads, and loads the mode's drive scene.
#include <string>

#include "platform/core/core.h"

namespace offroad {

class Text;

class DriveLevelPicker : public Component {
 public:
  int Mode = 2;         // 1 "StuntMode", 2 "Offroad"
  int Environment = 0;  // 0 green, 1 snow (mode 2)
  int Level = 0;
  Handle<Text> ModeText;
  Handle<Text> LevelText;
  Handle<Text> CoinsText;

  // Levels of each mode: StuntMode 0-20, Offroad 0-19.
  static int LevelCount(int mode) { return mode == 1 ? 21 : 20; }

  void start() override;

  void SetMode(int mode);
  void SetEnvironment(int environment);
  void NextLevel();
  void PreviousLevel();
  void Play();

  // The highest level the player may pick in the current mode and environment.
  int HighestUnlocked() const;

 private:
  void Refresh();
};

}  // namespace offroad
