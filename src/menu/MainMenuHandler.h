#pragma once
// The controller of the main menu scene: walks the player through the menu's panels (main
// menu, vehicle showroom, mode, environment and level selection, loading screen) to the
// drive scene of the chosen mode, with the loading overlays that cover an interstitial,
// the exit dialog, the links, the small banner and the analytics of the menu's buttons.
//
// One per menu scene; its operations are bound to the panels' buttons. Other menu
// components reach it through MainMenuHandler::Instance().
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class Button;
class CameraMotionControls;
class Image;
class MediationHandler;
class ParticleSystem;
class PlayerCars;
class Text;

class MainMenuHandler : public Component {
 public:
  // The cached instance; when none is cached, the scene's MainMenuHandler (then cached).
  static MainMenuHandler* Instance(const Engine& engine);
  static inline Handle<MainMenuHandler> instance;

  // --- Navigation fields ---
  Handle<GameObject> Mainmenu;         // the main menu
  Handle<GameObject> player_sel;       // the vehicle showroom
  Handle<GameObject> Mod_sel;          // mode selection
  Handle<GameObject> Env_sel;          // environment selection shown for mode 2
  Handle<GameObject> Env_Sel2;         // environment selection shown for mode 1
  Handle<GameObject> level_sel;        // level selection
  Handle<GameObject> Daly_Reward;      // daily rewards
  Handle<GameObject> ExitPAnel;        // exit confirmation
  Handle<GameObject> loadingScreen;    // shown before a drive scene loads
  Handle<Image> Bar;                   // the loading bar on loadingScreen (fill 0..1)
  Handle<GameObject> Quality_loading;  // overlay of the 3 s transitions
  Handle<GameObject> IADLoading;       // overlay while an interstitial is on screen
  std::vector<Handle<GameObject>> Menus;  // the panels EnableMenu switches between
  Handle<Text> currency1, currency2, currency3;  // coin balance labels
  Handle<MediationHandler> mediationHandler;     // the ad facade, found on wake
  bool mod0 = false, mod1 = false, mod2 = false;  // which drive scene the loading screen opens
  bool loading = false;          // the loading bar is filling
  bool loadingComplete = false;  // the drive scene load has been requested
  int i = 0;                     // environment panel a delayed back step closes (0 Env_sel, 1 Env_Sel2)

  // --- Showroom fields (the vehicle showroom's own) ---
  Handle<GameObject> carSpawnLocation;            // where the vehicle on show stands
  int carIndex = 0;                               // vehicle on show; 0 on wake
  std::vector<Handle<GameObject>> createdCars;    // one showroom copy per catalogue entry
  std::vector<Handle<GameObject>> currentCarControllers;  // allocated alongside; not used
  Handle<GameObject> currentCar;                  // the copy on show
  Handle<ParticleSystem> spawnParticleEffect;     // played each time a vehicle is shown
  Handle<Button> buyCarButton;                    // buy with coins (its label shows the price)
  Handle<Button> selectCarButton1;                // confirm this vehicle
  Handle<Button> TryCar;                          // try it for one drive (rewarded video)
  Handle<GameObject> NotEnoughCurrencyPanel;
  std::vector<Handle<GameObject>> btnFlares;      // highlights of the direct-pick row
  Handle<GameObject> vehicalSelectionUI;          // the showroom's controls, hidden while held
  Handle<GameObject> mainMenuCamera;              // carries the orbit camera
  Handle<CameraMotionControls> cam;               // taken from mainMenuCamera on start
  bool screenTouched = false;                     // the drag area is held  // one showroom copy per catalogue entry

  // How much the loading bar grows each rendered frame.
  static constexpr float kBarStepPerFrame = 0.002f;

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  // --- Main menu navigation and scene loading ---
  void play();
  void player_btn();
  void player_btn1();
  void PlayerBtnLoading(const std::string& unused);
  void adLoadingCarSelection();
  void PlayWithOutLoadingScreen();
  void player_back();
  void ModBack_btn();
  void ModeBack_NoDelay();
  void ModeBack_withOutDealy();
  void ModeBack_BtnWithOutAds();
  void mod();
  void EnvSelectionLoading();
  void TurnOffLoading();
  void envBack(int a);
  void Envbackdelay();
  void level_back();
  void SelectCarAndGo();
  void EnableMenu(GameObject* panel);
  void DailyReward_Panel();
  void ExitAd();
  void exitbtn();
  void QuitGame();
  void nobtn();
  void RateUs();
  // The main page's garage button: the customisation screen, which comes back here.
  void OpenGarage();
  void MoreApps();
  void Privacy();
  void promotion();
  void play_stat();
  void Back_stat();
  void TryCArStat();
  void FreeCoinBtn();
  void ShowBanner();
  void HideADBanner();
  void lOADAD();
  void Ads(const std::string& unused);
  void Ads1();
  void ButtonClip();
  void BestScores();
  void LoadingScene();

  // --- Mode, environment and level selection ---
  void SelectMode(int _modeIndex);
  void SelectEnv(int env);
  void SelectLevel(int LevelIndex);

  // --- Vehicle showroom ---
  void CreateCars();
  void SpawnCar();
  void HideCars();
  void PositiveCarIndex();
  void NegativeCarIndex();
  void PositiveCarIndex(int Index);
  void BuyCar();
  void OnPress_RewardedVideo();
  void Try_ThisVehicle();
  void Try_ThisVehicle(int index);
  void Tried_VehicleReset();
  void SelectCar();
  void SendCarEvent();
  void unlockjeepDay2();
  void unlockjeepDay7();
  void unlockjeepDay10();
  void unlockjeepDay15();
  void PointerDown();
  void PointerUP();
  // The bound forms of the two-form operations: no argument, or a vehicle index.
  void PositiveCarIndexButton(const std::string& index);
  void Try_ThisVehicleButton(const std::string& index);
  // The showroom's parts of start and of the per-frame step.
  void StartShowroom();
  void ShowroomFrame();

 private:
  void HighlightPick(int index);  // marks `index` in the pick row, clears the rest
  PlayerCars& catalogue() const;
  void ApplySavedGraphicsSettings();
  GameObject* BuildShowroomCopy(const std::string& template_name);
  // The 3 s transitions: wait 3 s of real time, then perform the step once.
  Sequence ShowroomToModes();
  Sequence ShowroomToMainMenu();
  Sequence LevelsToModes();
  Sequence ExitTransition();
  void OpenLink(const char* setting, const char* event);
};

}  // namespace offroad
