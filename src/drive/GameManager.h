#pragma once
// The drive scene's flow controller: starts the level (engine start, first-time control
// prompt, mission, start analytics), owns the pause, resume, restart, menu and next-level
// buttons with their loading overlays and ad breaks, turns a finish into a success with
// its coin payment and a fail into the fail dialog, offers triple coins for a rewarded ad,
// raises the level-unlock counters and records the rate prompt's answers.
#include <string>
#include <vector>

#include "camera/CameraHeightMemory.h"
#include "platform/core/core.h"
#include "progress/game_prefs.h"

namespace offroad {

class AudioSource;
class MediationHandler;
class MissionController;
class Text;

class GameManager : public Component, public CameraHeightMemory {
 public:
  static inline Handle<GameManager> instance;

  Handle<GameObject> PlayButton;
  Handle<GameObject> CAdd;             // ad-break panel
  Handle<GameObject> Missionhandler;   // carries the MissionController
  Handle<GameObject> Success_store;    // result panels, shown by GameDialogs
  Handle<GameObject> Fail_store;
  Handle<GameObject> TimeUp_store;
  Handle<GameObject> Quality_loading;  // loading overlays
  Handle<GameObject> QualityLoading1;
  Handle<GameObject> Video_Loading;
  Handle<GameObject> Cong_Panel;       // shown for 3 s after triple coins
  Handle<GameObject> TripleCoinsButton;  // the offer; hidden once its reward is paid
  Handle<GameObject> GameControls;     // the driving controls group
  Handle<Text> GameBonus;              // success dialog: objective bonus
  Handle<Text> TimeBonus;              // completion bonus
  Handle<Text> TotalBonus;             // total
  Handle<GameObject> dummy;            // blocking overlay before result dialogs
  Handle<AudioSource> jashanSound;     // celebration at the finish
  Handle<MediationHandler> mediationHandler;
  Handle<AudioSource> EngineOnSound;   // played on engine start
  Handle<GameObject> ControlsPanel;    // first-time steering-scheme prompt
  float defaultTPSHeight = 0;          // saved by a camera height zone
  void remember_camera_height(float height) override { defaultTPSHeight = height; }
  float remembered_camera_height() const override { return defaultTPSHeight; }
  std::vector<Handle<GameObject>> AllPlayers;  // objects tagged "Player", every frame
  Handle<GameObject> Tutorial;
  bool success = false;
  int total = 0;                       // coins paid for this success (tripled after 3X)

  // Setting: the store page of the promoted game ("links.promoted_game").
  std::string PromotionUrl;

  void awake() override;
  void start() override;
  void update() override;
  void on_application_quit() override;

  // Life cycle and level start.
  void DummyLoading();
  void ShowADBanner();
  void LoadInter();
  void IAd();
  void IAd1();
  void StartEngine();
  void StartGame();
  void StartTheGamePlay();
  void StartPlay();
  void TutorialPlay();
  void closeCAdds();

  // Level end.
  void OnSuccessAfter();
  void OnSuccessAfter(bool NoNext);
  void OnSuccess();
  void OnFailAfter(float time);
  void OnFail();

  // Buttons of the dialogs.
  void OnTapPause();
  void OnTapResume();
  void OnTapRestart_pause();
  void OnTapRestart_fail();
  void OnTapRestart_timeup();
  void OnTapRestart_success();
  void OnTapRestartAfterSuccess();
  void OnTapMain_pause();
  void OnTapMain_fail();
  void OnTapMain_timeup();
  void OnTapMain_success();
  void OnTapNext();
  void NextButtonnToLevelSelection();
  void next_level();
  void OnPress_RewardedVideo();
  void TripleCoins();
  void OnRated();
  void OnLater();
  void OnSuccessRate();
  void promotion();

 private:
  enum class Destination { Restart, MenuAfterAd, MenuFromSuccess };
  // The restart and home buttons: an ad break (`ad`), a loading overlay, then the restart
  // (5 s of real time) or the menu (3 s of game time, sequence A or, from the success
  // dialog, B).
  void Leave(void (GameManager::*ad)(), const Handle<GameObject>& overlay, Destination to);
  void OfferPlay();
  MissionController* mission_controller() const;
  // The last level index of a mode ("next" from it goes back to the menu).
  int LastLevel(GameMode mode) const;
  void TrialBookkeeping();
  void HideSpawnedVehicle();
  Sequence ResumeSequence();
  Sequence RestartSequence();
  Sequence MainMenuSequenceA();
  Sequence MainMenuSequenceB();
  Sequence HideCongPanel();
  void LoadActiveSceneAsync();
  void LoadMainMenu();

  bool paid_ = false;     // the success has paid its coins (once per scene)
  bool tripled_ = false;  // and its triple coins
  bool play_offered_ = false;  // the play button was offered (or play started) in this scene
};

}  // namespace offroad
