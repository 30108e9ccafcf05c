#include "drive/GameManager.h"

#include <fmt/format.h>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/constant.h"
#include "analytics/custom_analytics.h"
#include "camera/CustomCamera.h"
#include "drive/CollisionDetection.h"
#include "drive/DriveSceneSetup.h"
#include "drive/GameDialogs.h"
#include "drive/MissionController.h"
#include "drive/level_flow_platform.h"
#include "platform/prefs/prefs_store.h"
#include "progress/progress.h"

namespace offroad {

namespace {

constexpr const char* kMainMenu = "MainMenu";

void show(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

// A design event through both analytics calls.
void design_event_both(const std::string& name) {
  CustomAnalytics::logDesignEvent(name);
  CustomAnalytics::Analytics_DesignEvent(name);
}

}  // namespace

PrefsStore* GameManager::prefs() const { return engine().services().get<PrefsStore>(); }

int GameManager::mode() const {
  PrefsStore* p = prefs();
  return p ? p->get_int(keys::SelectedModeIndex) : 0;
}

// --- Life cycle and level start ---

void GameManager::awake() {
  engine().time().time_scale = 1;
  mediationHandler = MediationHandler::find(engine());
  invoke([this] { DummyLoading(); }, 1.5f, "DummyLoading");
  invoke([this] { ShowADBanner(); }, 1.f, "ShowADBanner");
  if (PromotionUrl.empty()) PromotionUrl = engine().settings().get_string("links.promoted_game");
  instance = this;
}

void GameManager::DummyLoading() {
  show(dummy, false);
  LoadInter();
}

void GameManager::ShowADBanner() {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.HideSmallBannerEvent(); },
      [](std::string_view) { log("Interstitial Not Found!"); });
}

void GameManager::LoadInter() {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.LoadInterstitial(); },
      [](std::string_view) { log("Interstitial Not Found!"); });
}

void GameManager::IAd() {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.ShowInterstitial("GamePlayAD"); },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Interstitial Not Found!"); });
}

void GameManager::IAd1() {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.ShowInterstitial("GamePlayAd2"); },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Interstitial Not Found!"); });
}

void GameManager::start() {
  level_flow::set_audio_paused(engine(), false);
  if (GlobalScripts::Currentplayer_Selectedfortry) GlobalScripts::Playertried_Selectedfortry = true;
  success = false;
  engine().time().time_scale = 1;
  update();  // AllPlayers
  PrefsStore* p = prefs();
  if (!p) return;
  switch (mode()) {
    case 1: Constant::MissionOrLevelStartedEventLog(Constants::SelectedMode, p->get_int(keys::SelectedLevelIndex)); break;
    case 2: Constant::MissionOrLevelStartedEventLog(Constants::SelectedMode, p->get_int(keys::SelectedLevelIndex1)); break;
    case 3: Constant::MissionOrLevelStartedEventLog(Constants::SelectedMode, p->get_int(keys::SelectedLevelIndexNight)); break;
    default: break;
  }
}

void GameManager::update() {
  AllPlayers.clear();
  for (GameObject* player : engine().find_objects_with_tag("Player")) AllPlayers.emplace_back(player);
}

void GameManager::on_application_quit() {
  if (PrefsStore* p = prefs()) p->set_int(keys::InventoryStoredToLoad, 1);
}

void GameManager::StartEngine() {
  if (!level_flow::start_vehicle_engine(engine())) return;  // no vehicle in the scene
  level_flow::play(EngineOnSound);
  PrefsStore* p = prefs();
  if (!p || p->get_int(keys::ControlSelected) == 0) {
    show(ControlsPanel, true);  // first engine start: choose a steering scheme first
    return;
  }
  if (auto* camera = engine().find_object_of_type<CustomCamera>()) camera->OnControls();
}

void GameManager::StartGame() { StartTheGamePlay(); }

void GameManager::StartTheGamePlay() {
  log("start the game play after play button");
  engine().time().time_scale = 1;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->ShowUI();
  if (GameObject* holder = Missionhandler.get())
    if (auto* missions = holder->get_component<MissionController>()) missions->selectlevel();
}

void GameManager::StartPlay() {
  log("start play");
  show(PlayButton, true);
}

void GameManager::TutorialPlay() { show(Tutorial, true); }

void GameManager::closeCAdds() {
  GameDialogs* dialogs = GameDialogs::instance.get();
  if (dialogs) level_flow::set_canvas_enabled(dialogs->mobileControls, true);
  show(GameControls, true);
  show(CAdd, false);
  if (dialogs) show(dialogs->PauseBtn, true);
  engine().time().time_scale = 1;
}

// --- Level end ---

void GameManager::OnSuccessAfter() {
  if (GameDialogs* dialogs = GameDialogs::instance.get()) show(dialogs->PauseBtn, false);
  success = true;
  invoke([this] { OnSuccess(); }, 10.f, "OnSuccess");
}

void GameManager::OnSuccessAfter(bool NoNext) {
  success = true;
  if (NoNext) GlobalScripts::CurrLevelIndex -= 1;
  invoke([this] { OnSuccess(); }, 5.f, "OnSuccess");
  if (GameDialogs* dialogs = GameDialogs::instance.get()) show(dialogs->PauseBtn, false);
}

void GameManager::OnSuccess() {
  success = true;
  TrialBookkeeping();
  GlobalScripts::Currentplayer_Selectedfortry = false;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->IAdSucess();

  PrefsStore* p = prefs();
  if (!p) return;
  log_error(fmt::format("GamePlay  Bonus   {}", p->get_int(keys::GamePlayBonus)));
  log_error(fmt::format("Completed  Bonus   {}", p->get_int(keys::Completed)));
  if (mode() == 1) {
    // The stunt mode pays a fixed 150.
    p->set_int(keys::GamePlayBonus, 50);
    p->set_int(keys::Completed, 100);
  }
  const int game_bonus = p->get_int(keys::GamePlayBonus);
  const int completed = p->get_int(keys::Completed);
  level_flow::set_text(GameBonus, std::to_string(game_bonus));
  level_flow::set_text(TimeBonus, std::to_string(completed));
  if (paid_) {
    // The success dialog can be asked for again (the rate prompt's "later"); the level
    // pays once.
    level_flow::set_text(TotalBonus, std::to_string(total));
    return;
  }
  total = progress::saturating_add(game_bonus, completed);
  progress::add_to_balance(*p, keys::Currency, total);
  paid_ = true;
  level_flow::set_text(TotalBonus, std::to_string(total));
}

void GameManager::OnFailAfter(float time) {
  invoke([this] { OnFail(); }, time, "OnFail");
}

void GameManager::OnFail() {
  if (success) {
    // The finish was already crossed (the countdown runs on during the finish wait).
    log("GG >> fail ignored after the finish");
    return;
  }
  if (CollisionDetection* vehicle = CollisionDetection::Current.get()) vehicle->EnginOff();
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->IAdFail();
}

// --- Buttons of the dialogs ---

void GameManager::OnTapPause() {
  show(GameControls, false);
  engine().time().time_scale = 0;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->Dia_Paused();
  design_event_both("Pause_Btn");
}

void GameManager::OnTapResume() {
  show(Quality_loading, true);
  start_sequence(ResumeSequence());
}

Sequence GameManager::ResumeSequence() {
  co_await wait_seconds_realtime(3);  // runs while the game is paused
  show(Quality_loading, false);
  engine().time().time_scale = 1;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->Dia_Resume();
  design_event_both("Resume_Btn");
}

void GameManager::OnTapRestart_pause() {
  IAd1();
  show(Quality_loading, true);
  start_sequence(RestartSequence());
}

void GameManager::OnTapRestart_fail() {
  IAd();
  show(Quality_loading, true);
  start_sequence(RestartSequence());
}

void GameManager::OnTapRestart_timeup() {
  IAd();
  show(Quality_loading, true);
  start_sequence(RestartSequence());
}

void GameManager::OnTapRestart_success() {
  IAd();
  show(QualityLoading1, true);
  start_sequence(RestartSequence());
}

Sequence GameManager::RestartSequence() {
  co_await wait_seconds_realtime(5);
  engine().time().time_scale = 1;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) show(dialogs->panel, false);
  LoadActiveSceneAsync();
  if (CollisionDetection* vehicle = CollisionDetection::Current.get()) vehicle->EnginOn();
  design_event_both("Restart_Btn");
}

void GameManager::OnTapRestartAfterSuccess() {
  GlobalScripts::CurrLevelIndex -= 1;
  if (PrefsStore* p = prefs()) p->set_int(keys::CurrentMission, GlobalScripts::CurrLevelIndex);
  engine().time().time_scale = 1;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->Btn_Restart();
  LoadActiveSceneAsync();
}

void GameManager::OnTapMain_pause() {
  Constants::GamePlay = true;
  TrialBookkeeping();
  IAd1();
  HideSpawnedVehicle();
  show(Quality_loading, true);
  start_sequence(MainMenuSequenceA());
  engine().time().time_scale = 1;
}

void GameManager::OnTapMain_fail() {
  Constants::GamePlay = true;
  TrialBookkeeping();
  IAd();
  HideSpawnedVehicle();
  show(Quality_loading, true);
  start_sequence(MainMenuSequenceA());
  engine().time().time_scale = 1;
}

void GameManager::OnTapMain_timeup() {
  IAd();
  Constants::GamePlay = true;
  HideSpawnedVehicle();
  show(QualityLoading1, true);
  start_sequence(MainMenuSequenceA());
  engine().time().time_scale = 1;
}

void GameManager::OnTapMain_success() {
  TrialBookkeeping();
  IAd();
  Constants::GamePlay = true;
  HideSpawnedVehicle();
  show(QualityLoading1, true);
  start_sequence(MainMenuSequenceB());
  engine().time().time_scale = 1;
}

Sequence GameManager::MainMenuSequenceA() {
  TrialBookkeeping();
  co_await wait_seconds(3);  // game time: the caller has set the time scale back to 1
  design_event_both("Home_Btn");
  LoadMainMenu();
}

Sequence GameManager::MainMenuSequenceB() {
  co_await wait_seconds(3);
  LoadMainMenu();
  CustomAnalytics::logDesignEvent("Home_Btn");
}

void GameManager::OnTapNext() {
  CustomAnalytics::logDesignEvent("Next_Btn");
  GameDialogs* dialogs = GameDialogs::instance.get();
  if (dialogs) dialogs->Btn_Next();
  if (MissionController* missions = MissionController::instance.get())
    if (GlobalScripts::CurrLevelIndex >= static_cast<int>(missions->EnemyinLevels.size())) GlobalScripts::CurrLevelIndex = 0;
  LoadActiveSceneAsync();
  if (dialogs) {
    show(dialogs->successPanel, false);
    show(dialogs->panel, false);
  }
}

void GameManager::NextButtonnToLevelSelection() { next_level(); }

void GameManager::next_level() {
  PrefsStore* p = prefs();
  if (!p) return;
  const int m = mode();
  log(fmt::format("GG >> {}", m));
  std::string level_key;
  if (m == 1) {
    TrialBookkeeping();
    const int unlocked = p->get_int(keys::UnlockedLevels);
    if (unlocked > 20) {
      LoadMainMenu();
      return;
    }
    if (p->get_int(keys::SelectedLevelIndex) + 1 > unlocked) {
      p->set_int(keys::UnlockedLevels, unlocked + 1);
      log("UnlockedLevels");
    } else {
      log("AlreadyUnlockedLevels");
    }
    level_key = keys::SelectedLevelIndex;
  } else if (m == 2) {
    TrialBookkeeping();
    log(fmt::format("CurrentLevelUnlocked{}", p->get_int(keys::UnlockedLevels1)));
    log(fmt::format("SelectedLevelIndex1{}", p->get_int(keys::SelectedLevelIndex1)));
    const std::string counter = keys::unlocked_levels_mode2(p->get_int(keys::SelectedEnvIndex));
    const int unlocked = p->get_int(counter);
    if (unlocked >= 20) {
      LoadMainMenu();
      return;
    }
    if (p->get_int(keys::SelectedLevelIndex1) + 1 > unlocked) {
      p->set_int(counter, unlocked + 1);
      log(fmt::format("CurrentLevelUnlocked{}", p->get_int(keys::UnlockedLevels1)));
      log("UnlockedLevels");
    } else {
      log("LevelAlreadyPlayed");
    }
    level_key = keys::SelectedLevelIndex1;
  } else {
    return;
  }
  p->set_int(level_key, p->get_int(level_key) + 1);
  Constant::LogDesignEvent("OnPressNext" + Constants::SelectedMode);
  LoadActiveSceneAsync();
}

void GameManager::OnPress_RewardedVideo() {
  Handle<GameManager> self(this);
  guarded_ad_call(
      mediationHandler.get(),
      [self](MediationHandler& m) {
        m.showRewardedVideoAd([self] {
          if (GameManager* manager = self.get()) manager->TripleCoins();
        });
      },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Award not Available!"); });
  design_event_both("3X_Coins");
}

void GameManager::TripleCoins() {
  if (tripled_) {
    // One success pays its triple once, however many rewarded ads are watched.
    log("GG >> triple coins already paid for this level");
    return;
  }
  tripled_ = true;
  const int tripled = progress::saturating_multiply(3, total);
  if (PrefsStore* p = prefs()) progress::add_to_balance(*p, keys::Currency, tripled);
  level_flow::set_text(TotalBonus, std::to_string(tripled));
  total = tripled;
  show(Cong_Panel, true);
  start_sequence(HideCongPanel());
}

Sequence GameManager::HideCongPanel() {
  co_await wait_seconds_realtime(3);
  show(Cong_Panel, false);
}

void GameManager::OnRated() {
  GameDialogs* dialogs = GameDialogs::instance.get();
  if (dialogs) {
    dialogs->rateUsFlag = true;
    show(dialogs->RateUsPanel, false);
  }
  if (PrefsStore* p = prefs()) p->set_int(keys::Rated, 1);
  if (dialogs) dialogs->IAdSucess();
}

void GameManager::OnLater() {
  if (GameDialogs* dialogs = GameDialogs::instance.get()) show(dialogs->RateUsPanel, false);
  OnSuccess();
  if (PrefsStore* p = prefs()) p->set_int(keys::RateSeen, p->get_int(keys::RateSeen) + 1);
}

void GameManager::OnSuccessRate() {
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->Dia_Rate();
}

void GameManager::promotion() {
  if (PromotionUrl.empty()) {
    log("GG >> no promoted game configured (links.promoted_game)");
    return;
  }
  engine().app().open_url(PromotionUrl);
}

// --- Helpers ---

void GameManager::TrialBookkeeping() {
  if (GlobalScripts::Currentplayer_Selectedfortry) GlobalScripts::Playertried_Selectedfortry = true;
}

void GameManager::HideSpawnedVehicle() {
  // Leaving for the menu: the vehicle must not keep driving during the wait.
  if (DriveSceneSetup* setup = DriveSceneSetup::Instance.get())
    if (GameObject* vehicle = setup->spawnedVehicle.get()) vehicle->set_active(false);
}

void GameManager::LoadActiveSceneAsync() {
  if (Scene* scene = engine().scenes().active_scene()) engine().scenes().load_scene_async(scene->name());
}

void GameManager::LoadMainMenu() {
  if (!engine().scenes().in_build_list(kMainMenu)) {
    log_error("GG >> the build list has no scene \"MainMenu\"");
    return;
  }
  engine().scenes().load_scene(kMainMenu);
}

}  // namespace offroad
