// MainMenuHandler: choosing the mode, the environment and the level. The choices go to the
// preference store, where the drive scenes read them, and the mode flags decide which drive
// scene the loading screen opens.
#include <string>

#include "analytics/custom_analytics.h"
#include "menu/MainMenuHandler.h"
#include "menu/menu_support.h"
#include "progress/progress.h"

namespace offroad {

void MainMenuHandler::SelectMode(int _modeIndex) {
  if (_modeIndex < 1 || _modeIndex > 3) return;
  // The progression event carries the mode stored before this choice.
  CustomAnalytics::Analytics_ProgressionEvent_Start("ModSelection", progress::get_int(engine(), keys::SelectedModeIndex));
  progress::set_int(engine(), keys::SelectedModeIndex, _modeIndex);
  mod0 = _modeIndex == 1;
  mod1 = _modeIndex == 2;
  mod2 = _modeIndex == 3;
  set_panel(Mod_sel, false);
  if (_modeIndex == 1) {
    set_panel(Env_Sel2, true);
    progress::set_int(engine(), keys::SelectedEnvIndex, 0);  // the stunt mode is green only
  } else if (_modeIndex == 2) {
    set_panel(Env_sel, true);
  } else {
    set_panel(Env_sel, false);
  }
}

void MainMenuHandler::SelectEnv(int env) {
  set_panel(IADLoading, true);
  invoke("TurnOffLoading", 5);
  Ads({});
  if (env == 1) {
    log("mode 2 clicked");
    progress::set_int(engine(), keys::SelectedEnvIndex, 1);
    set_panel(Env_sel, false);
  } else if (env == 0) {
    log("mode 1 clicked");
    progress::set_int(engine(), keys::SelectedEnvIndex, 0);
    set_panel(Env_sel, false);
  }
}

void MainMenuHandler::SelectLevel(int LevelIndex) {
  switch (progress::get_int(engine(), keys::SelectedModeIndex)) {
    case 1:
      progress::set_int(engine(), keys::SelectedLevelIndex, LevelIndex);
      CustomAnalytics::logDesignEvent("OnPressedMode_M_Race");
      Constants::SelectedMode = "M_Race";
      break;
    case 2:
      progress::set_int(engine(), keys::SelectedLevelIndex1, LevelIndex);
      CustomAnalytics::logDesignEvent("OnPressedMode_R_F_Race");
      Constants::SelectedMode = "R_F_Race";
      break;
    case 3: {
      progress::set_int(engine(), keys::SelectedLevelIndexNight, LevelIndex);
      const int v = progress::get_int(engine(), keys::SelectedLevelIndexNight);
      CustomAnalytics::logLevelStarted("Level_No", std::to_string(v));
      CustomAnalytics::Analytics_ProgressionEvent_Start("Level_No", v);
      break;
    }
    default:
      break;
  }
}

}  // namespace offroad
