/*
 * Stages the finish by switching prepared objects on and off. OnVictoryGirl shows the camera's
 * fade image and the podium car at once, brings up the victory object and turns the camera to it
 * after 4 seconds, and hides the level-up object half a second later. EnableConfetti is a separate
 * entry point and starts none of these steps.
 */
#include "drive/FinishConfetti.h"

#include "camera/CustomCamera.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_settings.h"
#include "progress/pref_keys.h"
#include "progress/game_prefs.h"

namespace offroad {

int FinishConfetti::PodiumIndex(int level_index, int selected_car, int rewarded_car_given) {
  // With car 5 selected, level index 2 gives 2, or 5 if a trial car was given; level index 4 gives
  // 5 either way.
  return level_index > 3 || rewarded_car_given != 0 ? selected_car : level_index;
}

void FinishConfetti::EnableConfetti() {
  // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
  // round to a huge bound.
  for (size_t i = 0; i + 1 < VictoryObjects.size(); ++i)
    if (GameObject* confetti = VictoryObjects[i].get()) confetti->set_active(true);
}

void FinishConfetti::OnVictoryGirl() {
  invoke([this] { OnVictoryGirl2(); }, 4.f, "OnVictoryGirl2");
  invoke([this] { DisableLevelUp(); }, 4.5f, "DisableLevelUp");
  if (auto* camera = engine().find_object_of_type<CustomCamera>())
    if (GameObject* fade = camera->FadeImage.get()) fade->set_active(true);
  EnableCars();
}

void FinishConfetti::OnVictoryGirl2() {
  if (VictoryObjects.empty()) return;
  GameObject* victory = VictoryObjects.back().get();
  if (!victory) return;
  victory->set_active(true);
  if (auto* camera = engine().find_object_of_type<CustomCamera>()) camera->playerCar = FocusPoint;
}

void FinishConfetti::DisableLevelUp() {
  if (GameObject* level_up = LevelUp.get()) level_up->set_active(false);
}

void FinishConfetti::EnableCars() {
  // Set ahead of the early returns, so the light changes even when no podium model is shown.
  RenderSettings::current(engine()).ambient_light = Color{1, 1, 1, 0};
  PrefsStore* prefs = progress::store(engine());
  if (!prefs) return;
  const GameMode mode = progress::selected_mode(engine());
  std::string_view level_key;
  if (mode == GameMode::Stunt) level_key = keys::SelectedLevelIndex;
  else if (mode == GameMode::Offroad) level_key = keys::SelectedLevelIndex1;
  else return;
  const int index = PodiumIndex(prefs->get_int(level_key), prefs->get_int(keys::SelectedPlayerCarIndex),
                                prefs->get_int(keys::RewardedCarGiven));
  if (index < 0 || static_cast<size_t>(index) >= Cars.size()) return;
  if (GameObject* model = Cars[static_cast<size_t>(index)].get()) model->set_active(true);
}

}  // namespace offroad
