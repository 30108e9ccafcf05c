#include "drive/LevelComplete.h"

#include <random>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/custom_analytics.h"
#include "drive/level_flow_platform.h"
#include "menu/PlayerCars.h"
#include "platform/prefs/prefs_store.h"
#include "progress/progress.h"

namespace offroad {

namespace {

constexpr int kFallbackOffer = 5;
constexpr int kLevelRewardVehicle = 4;
constexpr int kLevelRewardLevel = 6;  // mode-2 "SelectedLevelIndex1" (the seventh level)

void show(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

}  // namespace

void LevelComplete::awake() {
  instance = this;
  mediationHandler = MediationHandler::find(engine());
  // The showroom's catalogue names the vehicles, in showroom order.
  const PlayerCars& cars = PlayerCars::Instance(engine());
  if (cars.count() > 0) {
    createdCarsNames.clear();
    for (int i = 0; i < cars.count(); ++i) createdCarsNames.push_back(cars.CopyName(i));
  }
}

void LevelComplete::start() {
  ChooseOffer();
  if (carIndex >= 0 && static_cast<size_t>(carIndex) < CarImages.size())
    level_flow::set_sprite(CarImageHolder, CarImages[static_cast<size_t>(carIndex)]);
  show(notavalible, false);
}

bool LevelComplete::VehicleUnlocked(int index) const {
  // The vehicle list marks a vehicle unlocked once its ownership is seen; the drive scene
  // reads the same ownership key the showroom writes.
  return PlayerCars::Instance(engine()).IsUnlocked(engine(), index);
}

void LevelComplete::ChooseOffer() {
  carIndexList.clear();
  for (int i = 0; i < static_cast<int>(createdCarsNames.size()); ++i)
    if (!VehicleUnlocked(i) && !ExcludedFromOffer(i)) carIndexList.push_back(i);
  if (carIndexList.empty()) {
    carIndex = kFallbackOffer;
    return;
  }
  std::uniform_int_distribution<size_t> pick(0, carIndexList.size() - 1);
  carIndex = carIndexList[pick(rng_)];
}

void LevelComplete::OnPress_RewardedVideo() {
  Handle<LevelComplete> self(this);
  guarded_ad_call(
      mediationHandler.get(),
      [self](MediationHandler& m) {
        m.showRewardedVideoAd([self] {
          if (LevelComplete* dialog = self.get()) dialog->Try_ThisVehicle();
        });
      },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Reward not Available!"); });
  CustomAnalytics::logLevelStarted("TryCar", "TryCar_Btn");
}

void LevelComplete::Try_ThisVehicle() {
  PrefsStore* prefs = progress::store(engine());
  PlayerCars::Instance(engine()).GrantTrial(engine(), carIndex);  // joins the tried list
  GlobalScripts::Currentplayer_Selectedfortry = true;
  if (prefs) prefs->set_int(keys::SelectedPlayerCarIndex, carIndex);
  engine().time().time_scale = 1;
  show(video_loading, true);
  start_sequence(HideVideoLoading());
  if (prefs) prefs->set_int(keys::RewardedCarGiven, 1);
}

Sequence LevelComplete::HideVideoLoading() {
  co_await wait_seconds_realtime(1);
  show(video_loading, false);
}

void LevelComplete::Tried_VehicleReset() {
  // A vehicle bought or awarded since the trial stays owned.
  PlayerCars::Instance(engine()).TakeBackTrial(engine(), carIndex);
  GlobalScripts::Currentplayer_Selectedfortry = false;
}

void LevelComplete::Next() {
  PrefsStore* prefs = progress::store(engine());
  // The reward follows the seventh level of the off-road mode only.
  if (prefs && progress::selected_mode(engine()) == GameMode::Offroad &&
      prefs->get_int(keys::SelectedLevelIndex1) == kLevelRewardLevel &&
      !progress::flag_set(*prefs, keys::RewardGiven))
    GiveREWARD();
  if (!Panels.empty()) show(Panels[0], false);
  if (Panels.size() > 1) show(Panels[1], true);
}

void LevelComplete::GiveREWARD() {
  PrefsStore* prefs = progress::store(engine());
  show(Level7CompleteReward, true);
  Constants::triedvehicleindexs.push_back(kLevelRewardVehicle);
  // Owned for good: a trial reset never takes the reward back.
  PlayerCars::Instance(engine()).MarkOwned(engine(), kLevelRewardVehicle);
  if (prefs) {
    prefs->set_int(keys::SelectedPlayerCarIndex, kLevelRewardVehicle);
    prefs->set_int(keys::RewardGiven, 1);
  }
}

}  // namespace offroad
