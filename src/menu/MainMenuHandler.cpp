/*
 * Drives the menu by switching panels on and off, either at once, after a timed sequence, or
 * through an operation invoked by name after a delay that leaves room for an interstitial. Waking
 * builds the showroom vehicles and resets sound, time and loading state; starting then sets up the
 * camera, banner and daily rewards. Confirming a vehicle starts the loading bar, which the
 * per-frame update fills before requesting the scene picked by the mode flags. Those flags, the
 * vehicle index and the stored progress are shared with the selection and showroom code of the
 * same class.
 */
#include "menu/MainMenuHandler.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/custom_analytics.h"
#include "menu/SoundsManager.h"
#include "menu/menu_support.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/progress.h"

namespace offroad {

MainMenuHandler* MainMenuHandler::Instance(const Engine& engine) {
  // The search runs only when the cached handle no longer resolves, so repeated calls are cheap.
  if (MainMenuHandler* cached = instance.get()) return cached;
  MainMenuHandler* found = engine.find_object_of_type<MainMenuHandler>(true);
  if (found) instance = found;
  return found;
}

// --- Life cycle ---

void MainMenuHandler::awake() {
  instance = this;
  mediationHandler = MediationHandler::find(engine());
  CreateCars();
  if (SoundsManager* sounds = SoundsManager::Instance(engine())) sounds->Init();  // volumes and menu music
  // SelectCar reads this value: at 0 it sets the lowest quality level, and only at 1 does it apply
  // the saved graphics settings.
  progress::set_int(engine(), keys::Quality, 0);
  engine().time().time_scale = 1;
  AudioListener::set_volume(engine(), 1);
  AudioListener::set_pause(engine(), false);  // a drive scene may have paused every sound
  carIndex = 0;
  loading = false;
}

void MainMenuHandler::start() {
  progress::set_int(engine(), keys::RewardedCarGiven, 0);  // a trial vehicle ends with its drive
  StartShowroom();  // the orbit camera of the showroom
  if (GameObject* ads = ads_manager_object(engine())) call_operation_on(engine(), ads, "checkAppOpenFromRemoteConfig");
  HideADBanner();
  if (Constants::GamePlay) {
    // Back from a drive: the daily rewards open once.
    set_panel(Daly_Reward, true);
    // Clearing the flag uses up the return from the drive, so a later menu start keeps the panel
    // closed until the flag is set again.
    Constants::GamePlay = false;
    ShowBanner();
  } else {
    ShowBanner();
    set_panel(Daly_Reward, false);
  }
  engine().time().time_scale = 1;
  lOADAD();
}

void MainMenuHandler::update() {
  const std::string coins = fmt::format("{}", progress::get_int(engine(), keys::Currency));
  for (const Handle<Text>* label : {&currency1, &currency2, &currency3})
    if (Text* t = label->get()) t->set_text(coins);
  // This stays ahead of the early return below, so the showroom camera and controls work even
  // without a loading bar.
  ShowroomFrame();

  // The loading bar grows per rendered frame, not per second, and stops at exactly 1.
  Image* bar = Bar.get();
  if (!bar) return;
  // From empty, 0.002 a frame takes about 500 frames: some 8 seconds at 60 frames per second,
  // twice that at 30.
  if (loading) bar->set_fill_amount(bar->fill_amount() + kBarStepPerFrame);
  // The full bar would match on every later frame; loadingComplete limits it to one scene request.
  if (bar->fill_amount() == 1.f && !loadingComplete) {
    LoadingScene();
    loadingComplete = true;
  }
}

void MainMenuHandler::on_destroy() {
  // Another menu may have put itself in the cache already, so only this object's own entry is
  // cleared.
  if (instance.get() == this) instance = nullptr;
}

// --- Timed transitions ---

Sequence MainMenuHandler::ShowroomToModes() {
  // The caller has already raised Quality_loading; the sequence lowers it and swaps the panels
  // behind it. Real time keeps the wait independent of the time scale.
  co_await wait_seconds_realtime(3);
  set_panel(Quality_loading, false);
  set_panel(player_sel, false);
  set_panel(Mod_sel, true);
}

Sequence MainMenuHandler::ShowroomToMainMenu() {
  co_await wait_seconds_realtime(3);
  set_panel(Quality_loading, false);
  set_panel(Mainmenu, true);
  set_panel(player_sel, false);
}

Sequence MainMenuHandler::LevelsToModes() {
  co_await wait_seconds_realtime(3);
  set_panel(Quality_loading, false);
  set_panel(Mod_sel, true);
  set_panel(level_sel, false);
}

Sequence MainMenuHandler::ExitTransition() {
  co_await wait_seconds_realtime(3);
  set_panel(IADLoading, false);
  set_panel(ExitPAnel, true);
  CustomAnalytics::logDesignEvent("Exit_Panel");
}

// --- Navigation ---

void MainMenuHandler::play() {
  CustomAnalytics::logDesignEvent("Play_btn");
  set_panel(Mainmenu, false);
  set_panel(player_sel, true);
  // Shows the vehicle at carIndex again and refreshes its buy, try and select buttons, since
  // ownership may have changed meanwhile.
  SpawnCar();
}

void MainMenuHandler::player_btn() {
  set_panel(Quality_loading, true);
  start_sequence(ShowroomToModes());
  CustomAnalytics::logLevelStarted("Player_Selection", "Selection_Panel");
}

void MainMenuHandler::player_btn1() {
  set_panel(Quality_loading, true);
  start_sequence(ShowroomToModes());
}

void MainMenuHandler::PlayerBtnLoading(const std::string&) {
  set_panel(IADLoading, true);
  // The step is found by its name, so renaming adLoadingCarSelection means changing this string
  // too. The same holds for the other invoke calls.
  invoke("adLoadingCarSelection", 5);
  Ads({});
}

void MainMenuHandler::adLoadingCarSelection() {
  // Requests the next interstitial now that the one shown by PlayerBtnLoading has had its time.
  lOADAD();
  set_panel(IADLoading, false);
  set_panel(player_sel, false);
  set_panel(Mod_sel, true);
}

void MainMenuHandler::PlayWithOutLoadingScreen() {
  set_panel(player_sel, false);
  set_panel(Mod_sel, true);
}

void MainMenuHandler::player_back() {
  // Every showroom vehicle leaves the turntable.
  for (const Handle<GameObject>& car : createdCars) set_panel(car, false);
  lOADAD();
  set_panel(Quality_loading, true);
  start_sequence(ShowroomToMainMenu());
}

void MainMenuHandler::ModBack_btn() {
  set_panel(player_sel, true);
  SpawnCar();
  set_panel(Mod_sel, false);
}
void MainMenuHandler::ModeBack_NoDelay() { ModBack_btn(); }
void MainMenuHandler::ModeBack_withOutDealy() { ModBack_btn(); }
void MainMenuHandler::ModeBack_BtnWithOutAds() {}

void MainMenuHandler::mod() {
  set_panel(IADLoading, true);
  invoke("EnvSelectionLoading", 5);
  Ads({});
}

void MainMenuHandler::EnvSelectionLoading() {
  set_panel(IADLoading, false);
  // Only Env_Sel2 needs closing here: SelectEnv closes Env_sel itself when the choice is made.
  set_panel(Env_Sel2, false);
  set_panel(level_sel, true);
}
// SelectEnv schedules this step by name, so the name must stay even though it only forwards.
void MainMenuHandler::TurnOffLoading() { EnvSelectionLoading(); }

void MainMenuHandler::envBack(int a) {
  // The delayed step is invoked by name without an argument, so the panel choice waits in this
  // field. A second press before it runs replaces the value.
  i = a;
  set_panel(IADLoading, true);
  invoke("Envbackdelay", 4);
  Ads({});
}

void MainMenuHandler::Envbackdelay() {
  set_panel(IADLoading, false);
  // Any value other than 0 or 1 closes neither environment panel, yet mode selection still opens.
  if (i == 1)
    set_panel(Env_Sel2, false);
  else if (i == 0)
    set_panel(Env_sel, false);
  set_panel(Mod_sel, true);
}

void MainMenuHandler::level_back() {
  lOADAD();
  set_panel(Quality_loading, true);
  start_sequence(LevelsToModes());
}

void MainMenuHandler::SelectCarAndGo() {
  // The vehicle index is stored before the bar starts, so it is in place when the drive scene
  // loads.
  SelectCar();
  EnableMenu(loadingScreen.get());
  loading = true;
}

void MainMenuHandler::EnableMenu(GameObject* panel) {
  if (!panel) return;
  // Works as a toggle: an open panel is closed and nothing else changes. Otherwise the other menus
  // close first and the panel opens last, which matters when it is itself in Menus or is the
  // loading screen.
  if (panel->active_self()) {
    panel->set_active(false);
    return;
  }
  for (const Handle<GameObject>& menu : Menus) set_panel(menu, false);
  set_panel(loadingScreen, false);
  panel->set_active(true);
}

void MainMenuHandler::DailyReward_Panel() { set_panel(Daly_Reward, true); }

void MainMenuHandler::LoadingScene() {
  // The first flag set wins, and SelectMode sets exactly one: mode 2 sets mod1 and loads
  // "Offroad". With no mode chosen, nothing is loaded.
  const char* scene = mod0 ? "StuntMode" : mod1 ? "Offroad" : mod2 ? "Offroad Drive Scene Night" : nullptr;
  if (scene) engine().scenes().load_scene(scene);
}

// --- Exit dialog ---

void MainMenuHandler::ExitAd() {
  log("Exit Pressed");
  Ads({});
  set_panel(IADLoading, true);
  start_sequence(ExitTransition());
}

void MainMenuHandler::exitbtn() { Ads({}); }

void MainMenuHandler::QuitGame() {
  engine().app().quit();
  CustomAnalytics::logDesignEvent("Exit_Yes");
}

void MainMenuHandler::nobtn() {
  if (MainMenuHandler* menu = Instance(engine())) menu->lOADAD();
  CustomAnalytics::logLevelStarted("Exit", "Exit_no");
}

// --- Links and button analytics ---

void MainMenuHandler::OpenLink(const char* setting, const char* event) {
  // Logged before the link is looked up, so a press counts even when no link is configured.
  CustomAnalytics::logDesignEvent(event);
  const std::string url = engine().settings().get_string(setting);
  if (url.empty()) {
    log_warning(fmt::format("GG >> no link set for {}", setting));
    return;
  }
  engine().app().open_url(url);
}

void MainMenuHandler::RateUs() { OpenLink("links.store_page", "Rate_Us"); }
void MainMenuHandler::MoreApps() { OpenLink("links.developer_page", "More_Apps"); }
void MainMenuHandler::Privacy() { OpenLink("links.privacy_policy", "Privacy"); }
void MainMenuHandler::promotion() { OpenLink("links.developer_page_second", "Cross_permotion"); }
void MainMenuHandler::play_stat() { CustomAnalytics::logDesignEvent("OnPlay"); }
void MainMenuHandler::Back_stat() { CustomAnalytics::logDesignEvent("Back_Btn"); }
void MainMenuHandler::TryCArStat() { CustomAnalytics::logLevelStarted("TryCar", "TryCar_Btn"); }
void MainMenuHandler::FreeCoinBtn() { CustomAnalytics::logLevelStarted("freeCoin", "FreeCoin_Btn"); }
void MainMenuHandler::BestScores() {}

// --- Ads (skipped without a facade; a failure never stops the menu) ---

void MainMenuHandler::ShowBanner() {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.ShowSmallBanner(BannerPosition::Top); },
      [](std::string_view) { CustomAnalytics::logDesignEvent("AdsManager Instance Not Found!"); });
}

void MainMenuHandler::HideADBanner() {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.HideSmallBannerEvent(); },
      [](std::string_view what) { log(what); });
}

void MainMenuHandler::lOADAD() {
  // Without a facade this does nothing and reports no event, unlike the show calls below.
  if (MediationHandler* m = mediationHandler.get()) m->LoadInterstitial();
}

void MainMenuHandler::Ads(const std::string&) {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.ShowInterstitial({}); },
      [](std::string_view) {
        CustomAnalytics::logDesignEvent("Interstitial Not Found!");
        log("Ads object not found");
      });
}

// Same request as Ads, without the string argument and without the extra log line on failure.
void MainMenuHandler::Ads1() {
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.ShowInterstitial({}); },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Interstitial Not Found!"); });
}

void MainMenuHandler::ButtonClip() {
  if (SoundsManager* sounds = SoundsManager::Instance(engine())) sounds->PlayButtonSound();
}

}  // namespace offroad
