/*
 * Connects the settings controls with the preference store and with the parts that act on them:
 * sound, renderer and vehicle steering. On awake the stored values fill the controls and the
 * volumes are passed on. After that each handler stores the new value and applies it at once.
 * Graphics and steering are applied by reading the store back, so there the value must be written
 * before the apply step runs.
 */
#include "menu/Settings.h"

#include <fmt/format.h>

#include "menu/MainMenuHandler.h"
#include "menu/SoundsManager.h"
#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_settings.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"
#include "progress/progress_prefs.h"

namespace offroad::menu {

namespace {

// Saved values are found under these exact spellings; changing a letter would lose the player's
// stored choice.
constexpr std::string_view kSteerSenstivity = "SteerSenstivity";
constexpr std::string_view kRecomendedTiltSenstivity = "RecomendedTiltSenstivity";

Slider* slider_on(GameObject* object) { return object ? object->get_component<Slider>() : nullptr; }

}  // namespace

void Settings::awake() {
  instance = this;
  const Engine& e = engine();
  // The controls are filled without notifying, so that loading a stored value is not taken for a
  // change by the player.
  if (Slider* music = MusicSlider.get())
    music->set_value_without_notify(progress::get_float(e, keys::MusicVolume, progress::VolumeAbsent));
  if (Slider* sounds = SoundsSlider.get())
    sounds->set_value_without_notify(progress::get_float(e, keys::SoundsVolume, progress::VolumeAbsent));
  // Until a sensitivity has been stored, the slider keeps the position it already has instead of
  // jumping to 1.
  if (Slider* steer = SteerSenstivitySlider.get(); steer && progress::store(e) && progress::store(e)->has_key(kSteerSenstivity))
    steer->set_value_without_notify(progress::get_float(e, kSteerSenstivity, 1.f));
  if (Toggle* toggle = SteerSenstivityToggle.get())
    toggle->set_is_on_without_notify(progress::get_int(e, kRecomendedTiltSenstivity) == 1);
  // The volumes are read back from the sliders, so what is heard matches what is shown; a missing
  // slider leaves its volume alone.
  if (SoundsManager* sm = SoundsManager::Instance(engine())) {
    if (Slider* sounds = SoundsSlider.get()) sm->SoundsVolume(sounds->value());
    if (Slider* music = MusicSlider.get()) sm->MusicVolume(music->value());
  }
}

void Settings::start() {
  if (Text* version = VersionNumber.get()) version->set_text(engine().app().version);
}

void Settings::on_enable() { show_marks(); }

void Settings::GraphicsLow() {
  int current = 0;
  if (Renderer* renderer = engine().services().get<Renderer>()) current = renderer->quality_settings().level();
  log(fmt::format("current settings: {}", current), this);
  choose_level(0);
}
void Settings::GraphicsMedium() { choose_level(1); }
void Settings::GraphicsHigh() { choose_level(2); }

// The chosen level is the only one flagged (otherwise a lower level chosen after a higher
// one would never take effect), and it shows at once.
void Settings::choose_level(int level) {
  const Engine& e = engine();
  for (int i = 0; i < 3; ++i) progress::set_int(e, keys::quality_level(i), i == level ? 1 : 0);
  progress::set_int(e, keys::Quality, 1);
  // Both calls read the flags from the store, so they must follow the writes above.
  ApplySettings();
  show_marks();
}

int Settings::chosen_level() const {
  // If several flags are set the highest level wins, and with none set the -1 matches no mark.
  int level = -1;
  for (int i = 0; i < 3; ++i)
    if (progress::get_int(engine(), keys::quality_level(i)) == 1) level = i;
  return level;
}

void Settings::ApplySettings() {
  if (Renderer* renderer = engine().services().get<Renderer>()) {
    // Goes upwards so that the highest flagged level is applied last, in agreement with
    // chosen_level(). With no flag set the renderer keeps its current level.
    for (int i = 0; i < 3; ++i)
      if (progress::get_int(engine(), keys::quality_level(i)) == 1) renderer->quality_settings().set_level(i, true);
  }
  apply_steering();
}

// The tilt steering of the drive: the configured sensitivity times the player's factor.
void Settings::apply_steering() {
  VehicleSettings* vehicle = VehicleSettings::find(engine());
  if (!vehicle) return;
  // Starts from the configured value, not the vehicle's current one, so repeated calls do not add
  // up: 2.5 with a factor of 2 gives 5 each time.
  float base = engine().settings().get<float>("vehicle.tilt_sensitivity", 2.5f);
  float factor = progress::get_float(engine(), kSteerSenstivity, 1.f);
  // Written as a negated test so that NaN is caught too; 0, -3, 12 and NaN all become 1.
  if (!(factor > 0) || factor > 10) factor = 1;
  vehicle->tilt_sensitivity = base * factor;
}

void Settings::show_marks() {
  int level = chosen_level();
  for (size_t i = 0; i < GraphicsMarks.size(); ++i)
    if (GameObject* mark = GraphicsMarks[i].get()) mark->set_active(static_cast<int>(i) == level);
}

// Moving a slider by hand ends the recommended setting, so the value handlers call this before
// storing their own value.
void Settings::recommended_off() {
  if (Toggle* toggle = SteerSenstivityToggle.get()) toggle->set_is_on_without_notify(false);
  progress::set_int(engine(), kRecomendedTiltSenstivity, 0);
}

void Settings::OnSoundValueChange(GameObject* object) {
  Slider* slider = slider_on(object);
  if (!slider) return;
  recommended_off();
  if (SoundsManager* sm = SoundsManager::Instance(engine())) sm->SoundsVolume(slider->value());
  progress::set_float(engine(), keys::SoundsVolume, slider->value());
}

void Settings::OnMusicValueChange(GameObject* object) {
  Slider* slider = slider_on(object);
  if (!slider) return;
  recommended_off();
  if (SoundsManager* sm = SoundsManager::Instance(engine())) sm->MusicVolume(slider->value());
  progress::set_float(engine(), keys::MusicVolume, slider->value());
}

void Settings::OnSteerSenstivtyValueChange(GameObject* object) {
  Slider* slider = slider_on(object);
  if (!slider) return;
  recommended_off();
  // The event may come from another slider than the panel's own; that one is then moved to match.
  if (Slider* steer = SteerSenstivitySlider.get(); steer && steer != slider) steer->set_value_without_notify(slider->value());
  progress::set_float(engine(), kSteerSenstivity, slider->value());
  apply_steering();
}

void Settings::RecomendedSenstivty(GameObject* object) {
  Toggle* toggle = object ? object->get_component<Toggle>() : SteerSenstivityToggle.get();
  if (!toggle) return;
  const Engine& e = engine();
  // Switching off clears only the flag; the volumes and the sensitivity stay as they are.
  if (!toggle->is_on()) {
    progress::set_int(e, kRecomendedTiltSenstivity, 0);
    toggle->set_is_on_without_notify(false);
    return;
  }
  progress::set_int(e, kRecomendedTiltSenstivity, 1);
  progress::set_float(e, kSteerSenstivity, 1.f);
  progress::set_float(e, keys::MusicVolume, 1.f);
  progress::set_float(e, keys::SoundsVolume, 1.f);
  // Set without notifying, because the volume handlers would call recommended_off() and undo the
  // choice being made.
  if (Slider* sounds = SoundsSlider.get()) sounds->set_value_without_notify(1.f);
  if (Slider* music = MusicSlider.get()) music->set_value_without_notify(1.f);
  if (SoundsManager* sm = SoundsManager::Instance(engine())) {
    sm->SoundsVolume(1.f);
    sm->MusicVolume(1.f);
  }
  toggle->set_is_on_without_notify(true);
  apply_steering();
}

// Returns to the first menu in the list; the empty check is needed because front() on an empty
// list is undefined.
void Settings::DisableLoading() {
  MainMenuHandler* menu = MainMenuHandler::Instance(engine());
  if (!menu || menu->Menus.empty()) return;
  menu->EnableMenu(menu->Menus.front().get());
}

}  // namespace offroad::menu
