#pragma once
// The success dialog's extras: an offer to try a random locked vehicle for a rewarded ad,
// and the vehicle reward after mode-2 level 6 ("next" on the first page).
#include <random>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class Image;
class MediationHandler;

class LevelComplete : public Component {
 public:
  static inline Handle<LevelComplete> instance;

  std::vector<Handle<GameObject>> Panels;    // 0: first page, 1: the page after "next"
  Handle<GameObject> video_loading;          // shown for 1 s after the trial is granted
  std::vector<std::string> createdCarsNames; // showroom copy names, showroom order
  std::vector<std::string> CarImages;        // picture (sprite name) of each showroom vehicle
  Handle<Image> CarImageHolder;              // shows the offered vehicle
  Handle<GameObject> Level7CompleteReward;   // notice shown with the level-6 reward
  int carIndex = 0;                          // showroom index of the offered vehicle
  Handle<GameObject> notavalible;
  std::vector<int> carIndexList;             // candidates for the offer
  Handle<MediationHandler> mediationHandler;

  void awake() override;
  void start() override;

  void OnPress_RewardedVideo();
  void Try_ThisVehicle();
  void Tried_VehicleReset();
  void Next();
  void GiveREWARD();

  // Showroom indices never offered for a trial.
  static bool ExcludedFromOffer(int index) { return index == 1 || index == 3 || index == 5 || index == 8; }
  // Whether showroom vehicle i counts as unlocked in the vehicle list.
  bool VehicleUnlocked(int index) const;

 private:
  void ChooseOffer();
  Sequence HideVideoLoading();
  std::mt19937 rng_{std::random_device{}()};
};

}  // namespace offroad
