#pragma once
// The drive scene's pause, success, fail and time-up dialogs, and the driving controls and
// pause button around them. Every result dialog comes after a short ad break: the blocking
// overlay, an interstitial request and two 2-second waits (game time).
#include "platform/core/core.h"
#include "progress/game_prefs.h"

namespace offroad {

class Canvas;
class MediationHandler;

class GameDialogs : public Component {
 public:
  static inline Handle<GameDialogs> instance;

  Handle<GameObject> successPanel;
  Handle<GameObject> failedPanel;
  Handle<GameObject> pausedPanel;
  Handle<GameObject> TimeUpPanel;
  Handle<GameObject> RateUsPanel;
  Handle<GameObject> GameControls;  // optional
  Handle<GameObject> PauseBtn;
  Handle<Canvas> mobileControls;    // canvas of the on-screen controls (optional)
  Handle<GameObject> panel;         // common dialog background
  bool diaCalled = false;           // the fail dialog was shown in this scene
  bool rateUsFlag = false;          // the player chose to rate
  Handle<MediationHandler> mediationHandler;

  void awake() override;
  void start() override;

  void ClearUI();
  void ShowUI();
  void Dia_Success();
  void Dia_Failed();
  void IAdSucess();
  void IAdFail();
  // Notes what the driving screen shows, for the resume to put back (the pause hides it).
  void SaveScreenForResume();
  void Dia_Paused();
  void Dia_Resume();
  void Dia_TimesUp();
  void Dia_Rate();
  void Btn_Restart();
  void Btn_Next();
  void Btn_Resume();
  // The time-up dialog's continue (after TimeController.starton_failtime): closes the
  // dialog and gives the controls back.
  void Btn_ContinueAfterTimeUp();

  // The level index of a mode for the level events: "SelectedLevelIndex" (1),
  // "SelectedLevelIndex1" (2), "SelectedLevelIndex Night" (3); -1 for other modes.
  int LevelIndexForMode(GameMode mode) const;

 private:
  Sequence SuccessSequence();
  Sequence FailSequence();
  Sequence AdBreak();
  void SendFailEvent();

  // The driving screen as the pause found it, put back by the resume: a pause during the
  // intro (or before PLAY) must not hand out controls the level has not given yet.
  struct ScreenBeforePause {
    bool saved = false;
    bool controls_canvas = false;
    bool game_controls = false;
    bool play_button = false;
  };
  ScreenBeforePause before_pause_;
  bool completion_sent_ = false;  // the level-complete event of this scene went out
};

}  // namespace offroad
