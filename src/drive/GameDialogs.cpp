#include "drive/GameDialogs.h"

#include <fmt/format.h>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/constant.h"
#include "analytics/custom_analytics.h"
#include "drive/GameManager.h"
#include "drive/TimeController.h"
#include "drive/level_flow_platform.h"
#include "platform/prefs/prefs_store.h"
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

int GameDialogs::LevelIndexForMode(int mode) const {
  PrefsStore* prefs = engine().services().get<PrefsStore>();
  if (!prefs) return -1;
  switch (mode) {
    case 1: return prefs->get_int(keys::SelectedLevelIndex);
    case 2: return prefs->get_int(keys::SelectedLevelIndex1);
    case 3: return prefs->get_int(keys::SelectedLevelIndexNight);
    default: return -1;
  }
}

void GameDialogs::ClearUI() {
  show(PauseBtn, false);
  show(GameControls, false);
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

// Steps 1 and 2 of both result sequences: the blocking overlay, then an interstitial.
Sequence GameDialogs::AdBreak() {
  GameManager* manager = GameManager::instance.get();
  if (manager) show(manager->dummy, true);
  co_await wait_seconds(2);
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.ShowInterstitial("GamePlayAD"); },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Interstitial Not Found!"); });
  co_await wait_seconds(2);
}

Sequence GameDialogs::SuccessSequence() {
  co_await AdBreak();
  GameManager* manager = GameManager::instance.get();
  if (manager) show(manager->dummy, false);
  ClearUI();
  if (manager) {
    show(manager->Success_store, true);
    if (GameObject* music = engine().find("BG Music")) music->set_active(false);
  }
  show(PauseBtn, false);
  engine().time().time_scale = 0;

  PrefsStore* prefs = engine().services().get<PrefsStore>();
  const int mode = prefs ? prefs->get_int(keys::SelectedModeIndex) : 0;
  const int level = LevelIndexForMode(mode);
  if (mode >= 1 && mode <= 3) {
    if (mode == 3) log(fmt::format("GG >> {}", level));
    Constant::MissionOrLevelCompletedEventLog(Constants::SelectedMode, level);
  }
  if ((mode == 1 || mode == 2) && level == 1 && prefs) prefs->set_int(keys::AdOpenStart, 1);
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
  PrefsStore* prefs = engine().services().get<PrefsStore>();
  const int mode = prefs ? prefs->get_int(keys::SelectedModeIndex) : 0;
  if (mode < 1 || mode > 3) return;
  const int level = LevelIndexForMode(mode);
  if (mode == 3) log(fmt::format("GG >> {}", level));
  Constant::MissionOrLevelFailEventLog(Constants::SelectedMode, level);
}

void GameDialogs::Dia_Paused() {
  engine().time().time_scale = 0;
  show(GameControls, false);
  show(pausedPanel, true);
  show(panel, true);
  ClearUI();
}

void GameDialogs::Dia_Resume() {
  show(PauseBtn, true);
  ShowUI();
  show(GameControls, true);
  show(pausedPanel, false);
  show(panel, false);
}

void GameDialogs::Dia_TimesUp() {
  if (PrefsStore* prefs = engine().services().get<PrefsStore>()) prefs->set_int(keys::InventoryStoredToLoad, 0);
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
  if (PrefsStore* prefs = engine().services().get<PrefsStore>()) prefs->set_int(keys::InventoryStoredToLoad, 0);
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

void GameDialogs::Btn_Resume() {
  show(PauseBtn, true);
  engine().time().time_scale = 1;
  ShowUI();
  show(panel, false);
}

}  // namespace offroad
