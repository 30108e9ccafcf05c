#pragma once
// The garage screen: pages through the garage vehicles, unlocks one with the garage balance
// "Money", and on an unlocked vehicle chooses a paint, a rim set, a decal and a sensor from
// four tabs. Each item is owned, bought for `customizationPrice`, or (paints 2, 5, 8, 11, 14,
// 17 and rim sets 2, 5) unlocked by watching a rewarded video. Choices are stored as
// "PaintNo", "RimNo", "DecalNo", "SensorNo"; the drive scenes' CarCustomScript reads them.
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/texture.h"

namespace offroad {

class Text;

class CarCustomiszation : public Component {
 public:
  static Handle<CarCustomiszation> instance;

  // Catalogue.
  std::vector<Handle<GameObject>> guns;   // the garage vehicles; guns[gunNo] is shown
  std::vector<Handle<GameObject>> tyres;  // per vehicle, the holder of its wheels' rim sets
  std::vector<Handle<GameObject>> paints, rims, sensors, decals;  // item buttons
  std::vector<float> weaponPrices;
  std::vector<std::string> gunNames;
  int customizationPrice = 500;
  std::vector<TexturePtr> car0decals, car1decals, car2decals, car3decals, car4decals, car5decals;
  std::vector<TexturePtr> car0flipdecals, car1flipdecals, car2flipdecals, car3flipdecals, car4flipdecals,
      car5flipdecals;

  // Screen objects.
  Handle<GameObject> buyButton, selectButton, nextButton, previousButton;
  Handle<GameObject> buyButtonForPaints, buyButtonForRims, buyButtonForSensors, buyButtonForDecals;
  Handle<GameObject> paintSidePanel, rimsSidePanel, decalsSidePanel, sensorsSidePanel;
  Handle<GameObject> notEnoughCoinsDialouge, unlockThisCarDialouge;
  Handle<GameObject> permissionPanelForDecals, permissionPanelForRims;
  Handle<GameObject> headerBar, FooterBar, sidePanels, zoom2Button, garageCamera, bannerObject;
  Handle<Text> currencyText, buyText, gunNameText;

  // Working state.
  int gunNo = 0;
  int gunNumber = 0;
  int paintIndex = 0, rimIndexx = 0, decalIndex = 0, sensorIndex = 0;
  int rimIndex = 0;
  int PAintSelected_int = 0, RimSelected_int = 0, DecalSelected_int = 0, Sensorselected_int = 0;
  bool isCameraOn = false, isZoomed = false;
  Color carColor{1, 1, 1, 1};

  // The garage balance ("Money", 100000 when absent).
  float Money() const;
  void SetMoney(float value);

  static bool IsVideoPaint(int n);
  static bool IsVideoRim(int n);

  void awake() override;
  void start() override;
  void on_destroy() override;

  void nextButtonClicked();
  void previousButtonClicked();
  void gunButtonClicked(int gunNumber);
  void gunsActivation();
  void buyButtonClicked();
  void paintButtonClicked();
  void rimsButtonClicked();
  void decalsButtonClicked();
  void sensorsButtonClicked();
  void selectPaintsButtonClicked(int index);
  void selectRimButtonClicked(int index);
  void selectSensorButtonClicked(int index);
  void selectDecalButtonClicked(int index);
  void buyButtonForPaintsClicked();
  void buyButtonForRimsClicked();
  void buyButtonForSensorsClicked();
  void buyButtonForDecalClicked();
  void onRewardedVideoCompletedPaint();
  void onRewardedVideoCompletedRim();
  void noButtonOfPermissionDialougeForDecals();
  void noButtonOfPermissionDialougeForRims();
  void onRewardedVideoCompletedCoins(int amountOfCoins);
  void close_notEnough_coins();
  void unloadDecals();
  void InactiveObj(GameObject* obj);
  void cameraButtonClicked();
  void zoom2ButtonClicked();
  void videoAdForDecals() {}
  void videoAdForRims() {}
  void VideoAdTocoins() {}
  // The confirmations' watch buttons: a rewarded video through the ad facade whose reward
  // unlocks the previewed paint or rim set (nothing when no video is ready).
  void watchVideoForPaint();
  void watchVideoForRim();
  // The header's home button: back to the main menu.
  void BackToMainMenu();

 private:
  GameObject* shown_vehicle() const;
  void paint_shown(const Color& color);
  void apply_decal(int n);
  void refresh_markers(const std::vector<Handle<GameObject>>& items, std::string (*key)(int), int current);
  void show_badges(GameObject* buy_button, bool video);
  void hide_badges(GameObject* buy_button);
  bool shown_vehicle_unlocked() const;
  bool common_select(GameObject* part_buy_button, bool with_badges, int index, int* tab_index);
  bool charge(float price);
  void show_balance();
  void set_first_button_interactable(GameObject* panel, bool interactable);
};

}  // namespace offroad
