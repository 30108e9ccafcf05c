/*
 * Carries a drive level from its first frame to the scene load that ends it, largely through
 * delayed calls and coroutines. StartEngine leads to the play button, whose press goes on to
 * StartTheGamePlay. A finish enters through OnSuccessAfter, which sets the success flag at once,
 * and a later OnFail checks that flag before it acts. The restart and home buttons meet in Leave,
 * while next_level moves the stored progress before it reloads the scene. Time scale is shared by
 * these paths: pausing sets it to 0, so waits that must pass during a pause count real time.
 */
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
#include "platform/ui/text.h"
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

// --- Life cycle and level start ---

void GameManager::awake() {
  // The scale belongs to the engine, not to this scene, so a value of 0 left by a pause is undone
  // here.
  engine().time().time_scale = 1;
  mediationHandler = MediationHandler::find(engine());
  invoke([this] { DummyLoading(); }, 1.5f, "DummyLoading");
  invoke([this] { ShowADBanner(); }, 1.f, "ShowADBanner");
  // An address already set on the component wins; the setting only fills an empty one.
  if (PromotionUrl.empty()) PromotionUrl = engine().settings().get_string("links.promoted_game");
  instance = this;
}

// Runs 1.5 s after awake. The interstitial is requested here, ahead of the buttons that show one
// through IAd or IAd1.
void GameManager::DummyLoading() {
  show(dummy, false);
  LoadInter();
  // The loading overlay has gone: the level's mission briefing shows during the intro.
  if (MissionController* missions = mission_controller()) missions->selectlevelstart();
}

// Null when the holder is gone or has no MissionController, so callers test the result before
// using it.
MissionController* GameManager::mission_controller() const {
  GameObject* holder = Missionhandler.get();
  return holder ? holder->get_component<MissionController>() : nullptr;
}

// Asks the mediation to hide its small banner, one second after awake.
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

// The ad break of the fail, time-up and success dialogs; IAd1 serves the pause dialog and differs
// only in the placement name.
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
  // Fills AllPlayers now, so the list is ready before the first regular update.
  update();  // AllPlayers
  if (!progress::store(engine())) return;
  const Engine& e = engine();
  // The modes keep their selected level under separate keys, so the key has to follow the mode;
  // with None no start event is logged.
  switch (progress::selected_mode(e)) {
    case GameMode::Stunt: Constant::MissionOrLevelStartedEventLog(Constants::SelectedMode, progress::get_int(e, keys::SelectedLevelIndex)); break;
    case GameMode::Offroad: Constant::MissionOrLevelStartedEventLog(Constants::SelectedMode, progress::get_int(e, keys::SelectedLevelIndex1)); break;
    case GameMode::Night: Constant::MissionOrLevelStartedEventLog(Constants::SelectedMode, progress::get_int(e, keys::SelectedLevelIndexNight)); break;
    case GameMode::None: break;
  }
}

// Rebuilds the list rather than adding to it, so a player that is no longer found drops out and
// none piles up from frame to frame.
void GameManager::update() {
  AllPlayers.clear();
  for (GameObject* player : engine().find_objects_with_tag("Player")) AllPlayers.emplace_back(player);
}

void GameManager::on_application_quit() {
  progress::set_int(engine(), keys::InventoryStoredToLoad, 1);
}

void GameManager::StartEngine() {
  if (!level_flow::start_vehicle_engine(engine())) return;  // no vehicle in the scene
  level_flow::play(EngineOnSound);
  // A stored 0 means that no steering scheme has been chosen. This path returns before OfferPlay,
  // so the play button does not appear over the prompt.
  if (!progress::store(engine()) || progress::get_int(engine(), keys::ControlSelected) == 0) {
    show(ControlsPanel, true);  // first engine start: choose a steering scheme first (its buttons go on)
    return;
  }
  if (auto* camera = engine().find_object_of_type<CustomCamera>()) camera->OnControls();
  OfferPlay();
}

void GameManager::OfferPlay() {
  // Once per level: a vehicle that starts itself after a respawn does not ask again.
  if (!play_offered_) StartPlay();
}

void GameManager::StartGame() { StartTheGamePlay(); }

// Setting play_offered_ here as well as in StartPlay keeps a later engine start from showing the
// play button once the level is under way, even if play began without that button.
void GameManager::StartTheGamePlay() {
  log("start the game play after play button");
  engine().time().time_scale = 1;
  play_offered_ = true;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->ShowUI();
  if (MissionController* missions = mission_controller()) {
    missions->selectlevel();
    // The briefing gives way to the mission's title.
    if (Text* briefing = missions->missionstatement.get()) briefing->game_object().set_active(false);
  }
}

// Only shows the button; the mission itself begins in StartTheGamePlay.
void GameManager::StartPlay() {
  log("start play");
  play_offered_ = true;
  show(PlayButton, true);
}

void GameManager::TutorialPlay() { show(Tutorial, true); }

// Undoes the ad break: controls and pause button come back, the panel goes and time runs again.
// Without a GameDialogs the steps on this object's own handles still happen.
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
  // Set now rather than after the 10 s wait, because a fail that falls due in between must find
  // the level already won.
  success = true;
  invoke([this] { OnSuccess(); }, 10.f, "OnSuccess");
}

// The shorter variant, with a 5 s wait. NoNext moves the level index back by one before the wait,
// so an index of 4 is already 3 when OnSuccess runs.
void GameManager::OnSuccessAfter(bool NoNext) {
  success = true;
  if (NoNext) GlobalScripts::CurrLevelIndex -= 1;
  invoke([this] { OnSuccess(); }, 5.f, "OnSuccess");
  if (GameDialogs* dialogs = GameDialogs::instance.get()) show(dialogs->PauseBtn, false);
}

// May run more than once for a single finish, since OnLater calls it again. The texts are written
// each time, while paid_ lets the coins through once.
void GameManager::OnSuccess() {
  success = true;
  // Must come before the next line clears the flag that it reads.
  TrialBookkeeping();
  GlobalScripts::Currentplayer_Selectedfortry = false;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->IAdSucess();

  const Engine& e = engine();
  // The dialog call above does not depend on the store; the bonuses and the payment do, and are
  // left out without one.
  if (!progress::store(e)) return;
  log_error(fmt::format("GamePlay  Bonus   {}", progress::get_int(e, keys::GamePlayBonus)));
  log_error(fmt::format("Completed  Bonus   {}", progress::get_int(e, keys::Completed)));
  if (progress::selected_mode(e) == GameMode::Stunt) {
    // The stunt mode pays a fixed 150.
    progress::set_int(e, keys::GamePlayBonus, 50);
    progress::set_int(e, keys::Completed, 100);
  }
  const int game_bonus = progress::get_int(e, keys::GamePlayBonus);
  const int completed = progress::get_int(e, keys::Completed);
  level_flow::set_text(GameBonus, std::to_string(game_bonus));
  level_flow::set_text(TimeBonus, std::to_string(completed));
  if (paid_) {
    // The success dialog can be asked for again (the rate prompt's "later"); the level
    // pays once.
    level_flow::set_text(TotalBonus, std::to_string(total));
    return;
  }
  // The sum saturates instead of overflowing. It is kept in total because TripleCoins multiplies
  // that member later.
  total = progress::saturating_add(game_bonus, completed);
  progress::add_to_balance(*progress::store(e), keys::Currency, total);
  paid_ = true;
  level_flow::set_text(TotalBonus, std::to_string(total));
}

// Whether the fail counts is decided when the delay ends, so a finish reached during the wait
// still cancels it.
void GameManager::OnFailAfter(float time) {
  invoke([this] { OnFail(); }, time, "OnFail");
}

void GameManager::OnFail() {
  if (success) {
    // The finish was already crossed (the countdown runs on during the finish wait).
    log("GG >> fail ignored after the finish");
    return;
  }
  // The vehicle's engine is switched off before the fail dialog is asked for; either object may be
  // absent without stopping the other step.
  if (CollisionDetection* vehicle = CollisionDetection::Current.get()) vehicle->EnginOff();
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->IAdFail();
}

// --- Buttons of the dialogs ---

void GameManager::OnTapPause() {
  // Called while the controls are still visible and time still runs; Dia_Paused follows once both
  // have changed.
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->SaveScreenForResume();
  show(GameControls, false);
  engine().time().time_scale = 0;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->Dia_Paused();
  design_event_both("Pause_Btn");
}

// The overlay covers a 3 s wait during which the game stays frozen; ResumeSequence restores the
// time scale only after it.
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

void GameManager::OnTapRestart_pause() { Leave(&GameManager::IAd1, Quality_loading, Destination::Restart); }
void GameManager::OnTapRestart_fail() { Leave(&GameManager::IAd, Quality_loading, Destination::Restart); }
void GameManager::OnTapRestart_timeup() { Leave(&GameManager::IAd, Quality_loading, Destination::Restart); }
void GameManager::OnTapRestart_success() { Leave(&GameManager::IAd, QualityLoading1, Destination::Restart); }
void GameManager::OnTapMain_pause() { Leave(&GameManager::IAd1, Quality_loading, Destination::MenuAfterAd); }
void GameManager::OnTapMain_fail() { Leave(&GameManager::IAd, Quality_loading, Destination::MenuAfterAd); }
void GameManager::OnTapMain_timeup() { Leave(&GameManager::IAd, QualityLoading1, Destination::MenuAfterAd); }
void GameManager::OnTapMain_success() { Leave(&GameManager::IAd, QualityLoading1, Destination::MenuFromSuccess); }

// The member pointer picks the ad placement. OnTapMain_success, for example, runs IAd, shows
// QualityLoading1 and starts MainMenuSequenceB. A menu exit then sets the scale to 1, without
// which its game-time wait would never end after a pause. A restart leaves the scale alone until
// its own wait is over.
void GameManager::Leave(void (GameManager::*ad)(), const Handle<GameObject>& overlay, Destination to) {
  const bool to_menu = to != Destination::Restart;
  if (to_menu) {
    Constants::GamePlay = true;
    TrialBookkeeping();
  }
  (this->*ad)();
  // Done for menu exits only; a restart keeps its vehicle, which RestartSequence still addresses.
  if (to_menu) HideSpawnedVehicle();
  show(overlay, true);
  switch (to) {
    case Destination::Restart: start_sequence(RestartSequence()); break;
    case Destination::MenuAfterAd: start_sequence(MainMenuSequenceA()); break;
    case Destination::MenuFromSuccess: start_sequence(MainMenuSequenceB()); break;
  }
  // The menu waits in game time (the restart in real time, while the dialog holds the game).
  if (to_menu) engine().time().time_scale = 1;
}

Sequence GameManager::RestartSequence() {
  co_await wait_seconds_realtime(5);
  // The scale goes back to 1 only now, so a game paused when restart was tapped stays still for
  // the whole 5 s.
  engine().time().time_scale = 1;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) show(dialogs->panel, false);
  LoadActiveSceneAsync();
  if (CollisionDetection* vehicle = CollisionDetection::Current.get()) vehicle->EnginOn();
  design_event_both("Restart_Btn");
}

// Steps the index back and stores it before the reload: an index of 5 is saved as CurrentMission
// 4.
void GameManager::OnTapRestartAfterSuccess() {
  GlobalScripts::CurrLevelIndex -= 1;
  progress::set_int(engine(), keys::CurrentMission, GlobalScripts::CurrLevelIndex);
  engine().time().time_scale = 1;
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->Btn_Restart();
  LoadActiveSceneAsync();
}

Sequence GameManager::MainMenuSequenceA() {
  // Leave has already done this for the same exit; the repeat changes nothing, since the helper
  // only ever sets a flag to true.
  TrialBookkeeping();
  co_await wait_seconds(3);  // game time: the caller has set the time scale back to 1
  design_event_both("Home_Btn");
  LoadMainMenu();
}

// Differs from sequence A in asking for the menu first and in sending the event through one
// analytics call instead of two.
Sequence GameManager::MainMenuSequenceB() {
  co_await wait_seconds(3);
  LoadMainMenu();
  CustomAnalytics::logDesignEvent("Home_Btn");
}

void GameManager::OnTapNext() {
  CustomAnalytics::logDesignEvent("Next_Btn");
  GameDialogs* dialogs = GameDialogs::instance.get();
  if (dialogs) dialogs->Btn_Next();
  // Wraps past the end of the mission list: with 10 entries an index of 10 becomes 0, while 9 is
  // kept. Without a MissionController the index stays as it is.
  if (MissionController* missions = MissionController::instance.get())
    if (GlobalScripts::CurrLevelIndex >= static_cast<int>(missions->EnemyinLevels.size())) GlobalScripts::CurrLevelIndex = 0;
  LoadActiveSceneAsync();
  if (dialogs) {
    show(dialogs->successPanel, false);
    show(dialogs->panel, false);
  }
}

void GameManager::NextButtonnToLevelSelection() { next_level(); }

// Works in two steps: first raise the mode's unlock counter if the level just played was the
// newest, then move the selected level on and reload. Both steps use stored values, so nothing
// happens without a store.
void GameManager::next_level() {
  const Engine& e = engine();
  if (!progress::store(e)) return;
  const GameMode m = progress::selected_mode(e);
  log(fmt::format("GG >> {}", static_cast<int>(m)));
  // Remembers which mode's index to advance, so that the code after the branches can serve both
  // modes.
  std::string level_key;
  if (m == GameMode::Stunt) {
    TrialBookkeeping();
    const int unlocked = progress::get_int(e, keys::UnlockedLevels);
    // The counter is raised from 20 to 21 at most; from then on the button leads to the menu.
    if (unlocked > 20) {
      LoadMainMenu();
      return;
    }
    // The selected index counts from 0. With 5 unlocked, finishing index 4 gives 5 > 5 and changes
    // nothing, while finishing index 5 gives 6 > 5 and raises the counter to 6.
    if (progress::get_int(e, keys::SelectedLevelIndex) + 1 > unlocked) {
      progress::set_int(e, keys::UnlockedLevels, unlocked + 1);
      log("UnlockedLevels");
    } else {
      log("AlreadyUnlockedLevels");
    }
    level_key = keys::SelectedLevelIndex;
  } else if (m == GameMode::Offroad) {
    TrialBookkeeping();
    log(fmt::format("CurrentLevelUnlocked{}", progress::get_int(e, keys::UnlockedLevels1)));
    log(fmt::format("SelectedLevelIndex1{}", progress::get_int(e, keys::SelectedLevelIndex1)));
    // Off-road progress is counted per environment, so the counter's key is built from the
    // selected one. The log lines print UnlockedLevels1 instead of this counter.
    const std::string counter = keys::unlocked_levels_mode2(progress::get_int(e, keys::SelectedEnvIndex));
    const int unlocked = progress::get_int(e, counter);
    if (unlocked >= 20) {
      LoadMainMenu();
      return;
    }
    if (progress::get_int(e, keys::SelectedLevelIndex1) + 1 > unlocked) {
      progress::set_int(e, counter, unlocked + 1);
      log(fmt::format("CurrentLevelUnlocked{}", progress::get_int(e, keys::UnlockedLevels1)));
      log("UnlockedLevels");
    } else {
      log("LevelAlreadyPlayed");
    }
    level_key = keys::SelectedLevelIndex1;
  } else {
    // Night and None have no next level here: nothing is stored or loaded.
    return;
  }
  const int next = progress::get_int(e, level_key) + 1;
  // With 20 as the last stunt index, 19 moves on to 20, but 20 would give 21 and goes to the menu.
  // The unlock counter has been handled by then, and the selected index stays unchanged.
  if (next > LastLevel(m)) {
    // The last level of the mode has no next one: back to the menu, as the counter's cap
    // does, rather than loading a level the scene does not have.
    log(fmt::format("GG >> level {} is the last of this mode", next - 1));
    LoadMainMenu();
    return;
  }
  // Stored before the reload, because start reads the selected level again in the new scene.
  progress::set_int(e, level_key, next);
  Constant::LogDesignEvent("OnPressNext" + Constants::SelectedMode);
  LoadActiveSceneAsync();
}

int GameManager::LastLevel(GameMode mode) const {
  // Stunt levels 0-20; off-road levels 0-19 in each environment (on ten layouts).
  int levels = mode == GameMode::Stunt ? 21 : mode == GameMode::Offroad ? 20 : 1;
  // The stunt scene has one level group per level: never more levels than it holds.
  if (const DriveSceneSetup* setup = DriveSceneSetup::Instance.get(); setup && mode == GameMode::Stunt && !setup->LevelsObjects.empty())
    levels = std::min(levels, static_cast<int>(setup->LevelsObjects.size()));
  // Turns the count into an index: 21 levels give 20, and a stunt scene with 12 level groups gives
  // 11.
  return levels - 1;
}

void GameManager::OnPress_RewardedVideo() {
  // The reward may arrive after this object is gone; the callback holds a handle and does nothing
  // once that is empty.
  Handle<GameManager> self(this);
  guarded_ad_call(
      mediationHandler.get(),
      [self](MediationHandler& m) {
        m.showRewardedVideoAd([self] {
          if (GameManager* manager = self.get()) manager->TripleCoins();
        });
      },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Award not Available!"); });
  // Logged for the press itself, whether or not a reward follows.
  design_event_both("3X_Coins");
}

void GameManager::TripleCoins() {
  if (tripled_) {
    // One success pays its triple once, however many rewarded ads are watched.
    log("GG >> triple coins already paid for this level");
    return;
  }
  tripled_ = true;
  // With a total of 150 this is 450, added to the balance on top of the 150 that OnSuccess paid.
  // The multiplication saturates instead of overflowing.
  const int tripled = progress::saturating_multiply(3, total);
  if (PrefsStore* p = progress::store(engine())) progress::add_to_balance(*p, keys::Currency, tripled);
  show(TripleCoinsButton, false);  // the offer is taken; without a reward it stays
  level_flow::set_text(TotalBonus, std::to_string(tripled));
  // Kept so that a repeated OnSuccess displays the tripled amount.
  total = tripled;
  show(Cong_Panel, true);
  start_sequence(HideCongPanel());
}

Sequence GameManager::HideCongPanel() {
  // Real time, so the panel also closes while the time scale is 0.
  co_await wait_seconds_realtime(3);
  show(Cong_Panel, false);
}

void GameManager::OnRated() {
  GameDialogs* dialogs = GameDialogs::instance.get();
  if (dialogs) {
    // The flag is set before IAdSucess is called at the end. That call goes straight to the
    // dialog, without a second pass through OnSuccess.
    dialogs->rateUsFlag = true;
    show(dialogs->RateUsPanel, false);
  }
  progress::set_int(engine(), keys::Rated, 1);
  if (dialogs) dialogs->IAdSucess();
}

void GameManager::OnLater() {
  if (GameDialogs* dialogs = GameDialogs::instance.get()) show(dialogs->RateUsPanel, false);
  // Goes through the whole success path again; paid_ keeps it from paying twice.
  OnSuccess();
  progress::set_int(engine(), keys::RateSeen, progress::get_int(engine(), keys::RateSeen) + 1);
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
  // Only ever sets the flag, so the several exit paths may call this repeatedly. It has to run
  // before OnSuccess clears the selection.
  if (GlobalScripts::Currentplayer_Selectedfortry) GlobalScripts::Playertried_Selectedfortry = true;
}

void GameManager::HideSpawnedVehicle() {
  // Leaving for the menu: the vehicle must not keep driving during the wait.
  if (DriveSceneSetup* setup = DriveSceneSetup::Instance.get())
    if (GameObject* vehicle = setup->spawnedVehicle.get()) vehicle->set_active(false);
}

void GameManager::LoadActiveSceneAsync() {
  // Reloads by name whatever scene is active; with none active nothing happens.
  if (Scene* scene = engine().scenes().active_scene()) engine().scenes().load_scene_async(scene->name());
}

void GameManager::LoadMainMenu() {
  // Checked first, so that a missing menu scene leaves a clear log entry and the current scene
  // stays loaded.
  if (!engine().scenes().in_build_list(kMainMenu)) {
    log_error("GG >> the build list has no scene \"MainMenu\"");
    return;
  }
  engine().scenes().load_scene(kMainMenu);
}

}  // namespace offroad
