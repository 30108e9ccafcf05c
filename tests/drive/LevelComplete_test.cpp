// The success dialog's trial offer and the mode-2 level-6 vehicle reward.
#include "drive/LevelComplete.h"

#include <set>

#include "level_flow_fixture.h"
#include "menu/PlayerCars.h"
#include "platform/ui/image.h"

namespace offroad::test {
namespace {

// The offer component sits on an inactive root, so loading a level does not draw a vehicle yet.
// Each test first sets up ownership and ads and then calls show_dialog, because the candidates
// depend on what is owned when the offer starts.
class LevelCompleteTest : public LevelFlowTest {
 protected:
  LevelComplete* offer = nullptr;
  GameObject *page1 = nullptr, *page2 = nullptr, *reward_notice = nullptr, *video_loading = nullptr;
  Image* holder = nullptr;
  const std::vector<std::string> names = {"Jeep Blue(Clone)", "Hummer(Clone)", "V8(Clone)", "Jeep Yellow(Clone)",
                                          "MonsterTruck(Clone)", "Land Cruisere(Clone)", "Offroad Vigo(Clone)",
                                          "White Jeep(Clone)", "Jeep Green(Clone)"};

  void SetUp() override {
    LevelFlowTest::SetUp();
    // The showroom catalogue in this test's order, every vehicle for sale.
    PlayerCars catalogue;
    for (const std::string& name : names) {
      PlayerCars::Cars car;
      // The catalogue uses names without the "(Clone)" ending, while ownership here is stored with
      // it. The ending has 7 characters, so "V8(Clone)" with 9 keeps its first 2, "V8".
      car.playerCar = car.playerCarShowcase = name.substr(0, name.size() - std::string("(Clone)").size());
      catalogue.cars.push_back(car);
    }
    PlayerCars::Use(std::move(catalogue));
    extra = [this](Scene& scene) {
      GameObject& root = scene.create_object("LevelComplete");
      root.set_active(false);  // on the success dialog: wakes when the dialog shows
      offer = root.add_component<LevelComplete>();
      page1 = &scene.create_object("Page1", &root);
      page2 = &scene.create_object("Page2", &root);
      page2->set_active(false);
      reward_notice = &scene.create_object("Reward", page2);
      reward_notice->set_active(false);
      video_loading = &scene.create_object("VideoLoading", &root);
      video_loading->set_active(false);
      holder = scene.create_object("CarImage", page2).add_component<Image>();
      offer->Panels = {page1, page2};
      offer->createdCarsNames = names;
      // The sprite name carries the index, so a check on the holder shows which vehicle is
      // pictured.
      for (size_t i = 0; i < names.size(); ++i) offer->CarImages.push_back("car_" + std::to_string(i));
      offer->CarImageHolder = holder;
      offer->Level7CompleteReward = reward_notice;
      offer->video_loading = video_loading;
    };
  }
  void TearDown() override {
    // The catalogue is shared beyond this fixture, so it is dropped here and not left to the tests
    // that follow.
    PlayerCars::Forget();
    LevelFlowTest::TearDown();
  }
  void own(int index) { progress::set_vehicle_owned(*prefs, names[static_cast<size_t>(index)], true); }
  void show_dialog() {
    offer->game_object().set_active(true);
    // One frame is needed after the activation for the component's start to run and draw the
    // offer.
    engine.run_frames(1);
  }
};

// Vehicles 1, 3, 5 and 8 are never drawn. Owning 0, 4, 6 and 7 as well leaves 2 as the only
// choice, which makes the random draw predictable.
TEST_F(LevelCompleteTest, OffersOnlyLockedVehiclesOutsideTheExcludedFour) {
  for (int i : {0, 4, 6, 7}) own(i);  // 2 is the only locked candidate
  load_level(2, 0);
  show_dialog();
  EXPECT_EQ(offer->carIndex, 2);
  EXPECT_EQ(offer->carIndexList, (std::vector<int>{2}));
  EXPECT_EQ(holder->sprite, "car_2");
}

// The fallback, 5, is itself one of the vehicles kept out of the draw, so it can only come from
// the empty list.
TEST_F(LevelCompleteTest, WithNoCandidateTheOfferFallsBackToVehicleFive) {
  for (int i : {0, 2, 4, 6, 7}) own(i);  // everything unlocked except 1, 3, 5 and 8
  load_level(2, 0);
  show_dialog();
  EXPECT_TRUE(offer->carIndexList.empty());
  EXPECT_EQ(offer->carIndex, 5);
  EXPECT_EQ(holder->sprite, "car_5");
}

TEST_F(LevelCompleteTest, TheOfferIsDrawnAmongAllCandidates) {
  load_level(2, 0);
  std::set<int> seen;
  // With five candidates and an even draw, the chance of missing one in 200 rounds is about 5
  // times 0.8 to the power of 200, far too small to make the test unsteady.
  for (int round = 0; round < 200; ++round) {
    offer->start();
    seen.insert(offer->carIndex);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 2, 4, 6, 7}));
}

TEST_F(LevelCompleteTest, AWatchedAdGrantsTheTrialVehicle) {
  add_ads();
  ads->rewarded_interstitial_ready = true;
  own(0);
  for (int i : {4, 6, 7}) own(i);
  load_level(2, 0);
  show_dialog();
  // Everything below names vehicle 2, so the test stops here if the draw was not narrowed down to
  // it.
  ASSERT_EQ(offer->carIndex, 2);
  offer->OnPress_RewardedVideo();
  EXPECT_TRUE(progress::vehicle_owned(*prefs, "V8(Clone)"));
  EXPECT_EQ(prefs->get_int(keys::SelectedPlayerCarIndex), 2);
  EXPECT_EQ(prefs->get_int(keys::RewardedCarGiven), 1);
  EXPECT_TRUE(GlobalScripts::Currentplayer_Selectedfortry);
  EXPECT_EQ(Constants::triedvehicleindexs, (std::vector<int>{2}));
  EXPECT_TRUE(video_loading->active_self());
  EXPECT_TRUE(log.contains("GG >> logLevelStarted:TryCar:TryCar_Btn"));
  run(1.1);
  EXPECT_FALSE(video_loading->active_self());

  // A trial is only lent: the reset takes the ownership back and clears the flag that marks the
  // current vehicle as a trial.
  offer->Tried_VehicleReset();
  EXPECT_FALSE(progress::vehicle_owned(*prefs, "V8(Clone)"));
  EXPECT_FALSE(GlobalScripts::Currentplayer_Selectedfortry);
}

// An ad that is not ready leads to a load request and no reward, while a throwing facade leads to
// a logged event. Neither may leave the trial flag behind.
TEST_F(LevelCompleteTest, AnAdThatIsNotReadyGrantsNothing) {
  add_ads();
  load_level(2, 0);
  show_dialog();
  offer->OnPress_RewardedVideo();
  EXPECT_EQ(ads->count("LoadRewardedInterstitial"), 1);
  EXPECT_FALSE(prefs->has_key(keys::RewardedCarGiven));
  ads->throw_on_call = true;
  offer->OnPress_RewardedVideo();
  EXPECT_TRUE(log.contains("GG >> Analytics: Reward_not_Available!"));
}

// Levels count from 0, so the seventh has index 6. The reward comes with the step from the first
// page to the second, and RewardGiven keeps it from being granted again.
TEST_F(LevelCompleteTest, TheSeventhOffroadLevelGrantsVehicleFourOnce) {
  load_level(2, 6);
  show_dialog();
  offer->Next();
  EXPECT_FALSE(page1->active_self());
  EXPECT_TRUE(page2->active_self());
  EXPECT_TRUE(reward_notice->active_self());
  EXPECT_TRUE(progress::vehicle_owned(*prefs, names[4]));
  EXPECT_EQ(prefs->get_int(keys::SelectedPlayerCarIndex), 4);
  EXPECT_EQ(prefs->get_int(keys::RewardGiven), 1);
  EXPECT_EQ(Constants::triedvehicleindexs, (std::vector<int>{4}));
  // The reward joins the tried list, yet a trial reset does not take it back.
  offer->carIndex = 4;
  offer->Tried_VehicleReset();
  EXPECT_TRUE(progress::vehicle_owned(*prefs, names[4]));

  // A different selection is stored first, because a repeated grant would change it back to 4 and
  // so give itself away.
  prefs->set_int(keys::SelectedPlayerCarIndex, 7);
  load_level(2, 6);  // the same level completed again
  show_dialog();
  offer->Next();
  EXPECT_FALSE(reward_notice->active_self());
  EXPECT_EQ(prefs->get_int(keys::SelectedPlayerCarIndex), 7);
  // The tried list is static and outlives the scene, so a second grant would show up as a second
  // entry.
  EXPECT_EQ(Constants::triedvehicleindexs.size(), 1u);
}

// The reward needs both mode 2 and level index 6. The first half has the right level in the wrong
// mode, the second the right mode one level too early.
TEST_F(LevelCompleteTest, OtherLevelsAndTheStuntModeGrantNoReward) {
  prefs->set_int(keys::SelectedLevelIndex1, 6);  // left over from an off-road drive
  load_level(1, 6);
  show_dialog();
  offer->Next();
  EXPECT_FALSE(prefs->has_key(keys::RewardGiven));
  load_level(2, 5);
  show_dialog();
  offer->Next();
  EXPECT_FALSE(prefs->has_key(keys::RewardGiven));
}

}  // namespace
}  // namespace offroad::test
