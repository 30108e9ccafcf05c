#include "drive/GameDialogs.h"

#include <fmt/format.h>

#include <utility>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/constant.h"
#include "analytics/custom_analytics.h"
#include "drive/CollisionDetection.h"
#include "drive/GameManager.h"
#include "drive/TimeController.h"
#include "drive/level_flow_platform.h"
#include "platform/ui/canvas.h"
#include "progress/progress.h"

namespace offroad {

namespace {

void show(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

}  // namespace

void GameDialogs::awake() {
  instance = this;
  mediationHandler = MediationHandler::find(engine());
}

void GameDialogs::start() { diaCalled = false; }

int GameDialogs::LevelIndexForMode(GameMode mode) const {
  if (!progress::store(engine())) return -1;
  switch (mode) {
    case GameMode::Stunt: return progress::get_int(engine(), keys::SelectedLevelIndex);
    case GameMode::Offroad: return progress::get_int(engine(), keys::SelectedLevelIndex1);
    case GameMode::Night: return progress::get_int(engine(), keys::SelectedLevelIndexNight);
    case GameMode::None: break;
  }
  return -1;
}

void GameDialogs::ClearUI() {
  show(PauseBtn, false);
  show(GameControls, false);
  // The level's play button goes with the rest of the driving screen.
  if (GameManager* manager = GameManager::instance.get()) show(manager->PlayButton, false);
}

void GameDialogs::ShowUI() {
  level_flow::set_canvas_enabled(mobileControls, true);
  show(PauseBtn, true);
  show(GameControls, true);
}

void GameDialogs::Dia_Success() { IAdSucess(); }
void GameDialogs::Dia_Failed() { IAdFail(); }

void GameDialogs::IAdSucess() { start_sequence(SuccessSequence()); }
void GameDialogs::IAdFail() { start_sequence(FailSequence()); }

// Steps 1 and 2 of both result sequences: the blocking overlay, then an interstitial. The
// waits run in game time; asked for while the game is stopped (the rate prompt over the
// success dialog), they run in real time, or they would never end.
Sequence GameDialogs::AdBreak() {
  GameManager* manager = GameManager::instance.get();
  if (manager) show(manager->dummy, true);
  const bool stopped = engine().time().time_scale == 0;
  if (stopped) co_await wait_seconds_realtime(2);
  else co_await wait_seconds(2);
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.ShowInterstitial("GamePlayAD"); },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Interstitial Not Found!"); });
  if (stopped) co_await wait_seconds_realtime(2);
  else co_await wait_seconds(2);
}

Sequence GameDialogs::SuccessSequence() {
  co_await AdBreak();
  GameManager* manager = GameManager::instance.get();
  if (manager) show(manager->dummy, false);
  ClearUI();
  // The finish label has had its moment; left on, it shows through the success dialog.
  if (CollisionDetection* car = CollisionDetection::Current.get()) show(car->FinishText, false);
  if (manager) {
    show(manager->Success_store, true);
    if (GameObject* music = engine().find("BG Music")) music->set_active(false);
  }
  show(PauseBtn, false);
  engine().time().time_scale = 0;

  const GameMode mode = progress::selected_mode(engine());
  const int level = LevelIndexForMode(mode);
  // The rate prompt's answers show the success page again: the level was completed once.
  if (mode != GameMode::None && !completion_sent_) {
    completion_sent_ = true;
    if (mode == GameMode::Night) log(fmt::format("GG >> {}", level));
    Constant::MissionOrLevelCompletedEventLog(Constants::SelectedMode, level);
  }
  if ((mode == GameMode::Stunt || mode == GameMode::Offroad) && level == 1) progress::set_int(engine(), keys::AdOpenStart, 1);
}

Sequence GameDialogs::FailSequence() {
  co_await AdBreak();
  GameManager* manager = GameManager::instance.get();
  if (manager) show(manager->dummy, false);
  if (diaCalled) co_return;  // the fail dialog is shown at most once per scene
  diaCalled = true;
  show(GameControls, false);
  ClearUI();
  TimeController* timer = TimeController::instance.get();
  if (timer && timer->Timeup) {
    if (manager) show(manager->TimeUp_store, true);
    show(failedPanel, false);
  } else {
    if (manager) show(manager->Fail_store, true);
    show(TimeUpPanel, false);
  }
  SendFailEvent();
  show(PauseBtn, false);
  engine().time().time_scale = 0;
}

void GameDialogs::SendFailEvent() {
  const GameMode mode = progress::selected_mode(engine());
  if (mode == GameMode::None) return;
  const int level = LevelIndexForMode(mode);
  if (mode == GameMode::Night) log(fmt::format("GG >> {}", level));
  Constant::MissionOrLevelFailEventLog(Constants::SelectedMode, level);
}

void GameDialogs::SaveScreenForResume() {
  if (!before_pause_.saved) {
    GameManager* manager = GameManager::instance.get();
    const Canvas* controls = mobileControls.get();
    const GameObject* game_controls = GameControls.get();
    const GameObject* play = manager ? manager->PlayButton.get() : nullptr;
    before_pause_ = {.saved = true,
                     .controls_canvas = !controls || controls->enabled(),
                     .game_controls = !game_controls || game_controls->active_self(),
                     .play_button = play && play->active_self()};
  }
}

void GameDialogs::Dia_Paused() {
  SaveScreenForResume();
  engine().time().time_scale = 0;
  show(GameControls, false);
  show(pausedPanel, true);
  show(panel, true);
  ClearUI();
}

void GameDialogs::Dia_Resume() {
  show(PauseBtn, true);
  show(pausedPanel, false);
  show(panel, false);
  const ScreenBeforePause before = std::exchange(before_pause_, {});
  if (!before.saved || (before.controls_canvas && before.game_controls)) {
    ShowUI();
    show(GameControls, true);
    return;
  }
  // Paused before the drive began: the intro, the engine-start button or the PLAY button
  // comes back, the controls wait for them.
  level_flow::set_canvas_enabled(mobileControls, before.controls_canvas);
  show(GameControls, before.game_controls);
  if (GameManager* manager = GameManager::instance.get()) show(manager->PlayButton, before.play_button);
}

void GameDialogs::Dia_TimesUp() {
  progress::set_int(engine(), keys::InventoryStoredToLoad, 0);
  stop_all_sequences();
  engine().time().time_scale = 0;
  show(GameControls, false);
  show(PauseBtn, false);
  ClearUI();
  if (GameManager* manager = GameManager::instance.get()) show(manager->Fail_store, true);
  SendFailEvent();
}

void GameDialogs::Dia_Rate() { show(RateUsPanel, true); }

void GameDialogs::Btn_Restart() {
  progress::set_int(engine(), keys::InventoryStoredToLoad, 0);
  show(panel, false);
}

void GameDialogs::Btn_Next() {
  GlobalScripts::CurrLevelIndex += 1;
  engine().time().time_scale = 1;
  show(panel, false);
  show(PauseBtn, true);
  show(successPanel, false);
  ShowUI();
}

void GameDialogs::Btn_ContinueAfterTimeUp() {
  // The countdown has been given its extra seconds: the player drives on, and a second
  // time-out shows its dialog again.
  diaCalled = false;
  if (GameManager* manager = GameManager::instance.get()) show(manager->TimeUp_store, false);
  if (CollisionDetection* vehicle = CollisionDetection::Current.get()) vehicle->EnginOn();
  Btn_Resume();
}

void GameDialogs::Btn_Resume() {
  show(PauseBtn, true);
  engine().time().time_scale = 1;
  ShowUI();
  show(panel, false);
}

}  // namespace offroad
