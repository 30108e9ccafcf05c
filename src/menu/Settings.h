#pragma once
// The settings panel: graphics level (the renderer's low, medium and high presets),
// effects and music volumes, the tilt steering sensitivity, the recommended-settings
// toggle and the version label. The volumes go to the sound manager at once; the graphics
// level and the sensitivity apply at once and again when a vehicle is chosen for a drive
// (ApplySettings).
//
// (In its own namespace: the engine's application settings are offroad::Settings.)
#include <vector>

#include "platform/core/core.h"

namespace offroad {
class Slider;
class Text;
class Toggle;
}  // namespace offroad

namespace offroad::menu {

class Settings : public Component {
 public:
  static inline Handle<Settings> instance;  // the last one woken

  Handle<Slider> SoundsSlider;
  Handle<Slider> MusicSlider;
  Handle<Slider> SteerSenstivitySlider;
  Handle<Toggle> SteerSenstivityToggle;
  Handle<Text> VersionNumber;
  bool IsMainMenu = false;                    // declared; not used
  Handle<GameObject> Setting;                 // declared; not used
  Handle<GameObject> Recomended;              // declared; not used
  std::vector<Handle<GameObject>> GraphicsMarks;  // low, medium, high: shown for the level in force

  void GraphicsLow();
  void GraphicsMedium();
  void GraphicsHigh();
  void ApplySettings();
  void OnSoundValueChange(GameObject* slider);
  void OnMusicValueChange(GameObject* slider);
  void OnSteerSenstivtyValueChange(GameObject* slider);
  void RecomendedSenstivty(GameObject* toggle);
  void DisableLoading();

  // The level ApplySettings gives: the last of "QualityLevel0..2" that is 1, or -1.
  int chosen_level() const;

  void awake() override;
  void start() override;
  void on_enable() override;

 private:
  void choose_level(int level);
  void recommended_off();
  void show_marks();
  void apply_steering();
};

}  // namespace offroad::menu
