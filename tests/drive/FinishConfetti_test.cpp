// The finish celebration: confetti, the victory shot and the podium model.
#include "drive/FinishConfetti.h"

#include "camera/CustomCamera.h"
#include "level_flow_fixture.h"
#include "platform/render/render_settings.h"

namespace offroad::test {
namespace {

// Below level 4 the level number itself is the podium index, unless the rewarded flag is set, in
// which case the selected vehicle counts. Level 2 with vehicle 5 gives 2, and 5 once the flag is
// 1; level 4 with vehicle 7 gives 7 without the flag.
TEST(FinishConfettiPodium, TheLevelsFixedVehicleUntilLevelFourOrATrial) {
  struct Case { int level, selected, rewarded, expected; };
  for (const Case& c : {Case{2, 5, 0, 2}, Case{2, 5, 1, 5}, Case{3, 7, 0, 3}, Case{4, 7, 0, 7}, Case{0, 8, 1, 8}})
    EXPECT_EQ(FinishConfetti::PodiumIndex(c.level, c.selected, c.rewarded), c.expected)
        << "level " << c.level << " selected " << c.selected << " rewarded " << c.rewarded;
}

class FinishConfettiTest : public LevelFlowTest {
 protected:
  FinishConfetti* finish = nullptr;
  CustomCamera* camera = nullptr;
  std::vector<GameObject*> victory, cars;
  GameObject *focus = nullptr, *level_up = nullptr, *fade = nullptr;

  void SetUp() override {
    LevelFlowTest::SetUp();
    // The hook fills the scene while load_level builds it, so these raw pointers hold nothing
    // usable before that call. The lists are emptied first because a second build would otherwise
    // append to pointers from the earlier scene.
    extra = [this](Scene& scene) {
      victory.clear();
      cars.clear();
      GameObject& root = scene.create_object("Finish");
      finish = root.add_component<FinishConfetti>();
      for (const char* name : {"Confetti1", "LevelUp", "Victory"}) {
        GameObject& o = scene.create_object(name, &root);
        o.set_active(false);
        victory.push_back(&o);
        finish->VictoryObjects.emplace_back(&o);
      }
      // LevelUp is also the second victory object, so the confetti turns it on as part of the list
      // and the victory shot turns it off through its own field.
      level_up = victory[1];
      finish->LevelUp = level_up;
      focus = &scene.create_object("FocusPoint", &root);
      finish->FocusPoint = focus;
      for (int i = 0; i < 9; ++i) {
        GameObject& car = scene.create_object("Podium" + std::to_string(i), &root);
        car.set_active(false);
        cars.push_back(&car);
        finish->Cars.emplace_back(&car);
      }
      GameObject& rig = scene.create_object("CameraRig");
      camera = rig.add_component<CustomCamera>();
      fade = &scene.create_object("Fade");
      fade->set_active(false);
      camera->FadeImage = fade;
    };
  }
};

// Level 2 is played with vehicle 6 selected, so the podium must show model 2. The waits bracket
// the sequence: the last victory object appears between 3.9 and 4.1 s after OnVictoryGirl, and
// LevelUp goes by 4.6 s.
TEST_F(FinishConfettiTest, ConfettiThenPodiumThenTheVictoryShot) {
  prefs->set_int(keys::SelectedPlayerCarIndex, 6);
  load_level(1, 2);
  finish->EnableConfetti();
  EXPECT_TRUE(victory[0]->active_self());
  EXPECT_TRUE(level_up->active_self());
  EXPECT_FALSE(victory[2]->active_self());  // the last one waits for the victory shot

  finish->OnVictoryGirl();
  EXPECT_TRUE(fade->active_self());
  EXPECT_TRUE(cars[2]->active_self());  // level 2 without a trial: the level's vehicle
  EXPECT_FALSE(cars[6]->active_self());
  const Color ambient = RenderSettings::current(engine).ambient_light;
  EXPECT_EQ(ambient, (Color{1, 1, 1, 0}));
  run(3.9);
  EXPECT_FALSE(victory[2]->active_self());
  run(0.2);
  EXPECT_TRUE(victory[2]->active_self());
  EXPECT_EQ(camera->playerCar.get(), focus);
  EXPECT_TRUE(level_up->active_self());
  run(0.5);
  EXPECT_FALSE(level_up->active_self());
}

TEST_F(FinishConfettiTest, ATrialShowsTheDrivenVehicleOnThePodium) {
  prefs->set_int(keys::SelectedPlayerCarIndex, 6);
  prefs->set_int(keys::RewardedCarGiven, 1);
  load_level(2, 1);
  finish->EnableCars();
  EXPECT_TRUE(cars[6]->active_self());
  EXPECT_FALSE(cars[1]->active_self());
}

// The podium has nine models, indices 0 to 8. Level 7 lets the selection through, so index 12
// reaches the list and has to be ignored rather than read past its end.
TEST_F(FinishConfettiTest, AnIndexBeyondThePodiumModelsShowsNone) {
  prefs->set_int(keys::SelectedPlayerCarIndex, 12);
  load_level(2, 7);
  finish->EnableCars();
  for (GameObject* car : cars) EXPECT_FALSE(car->active_self());
}

}  // namespace
}  // namespace offroad::test
