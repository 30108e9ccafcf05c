// Drive scene set-up: which vehicle is spawned where, the terrain and water rules, the
// per-vehicle camera values, the respawn at the last objective and the steering scheme.
#include "camera/CustomCamera.h"
#include "drive/DriveSceneSetup.h"
#include "drive/ObjectiveHandler.h"
#include "drive/SteerButtons.h"
#include "drive/controllerSwitch.h"
#include "drive/drive_scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/vehicle/vehicle_controller.h"

namespace offroad::test {
namespace {

// The position in this list is the vehicle index used by the saved choice and the expected
// results: 2 is "Offroad-Vehicle-5-with-Controls", 3 is "Hummer" and 6 is "Jeep Yellow". Changing
// the order changes what the tests below expect.
const char* const kStuntVehicles[] = {"Offroad-Vehicle-1-with-Controls", "Offroad-Vehicle-3-with-Controls",
                                      "Offroad-Vehicle-5-with-Controls", "Hummer", "V8", "Jeep Blue",
                                      "Jeep Yellow", "Jeep Green", "car_6"};

// A drive scene in miniature: nine vehicle templates, a spawn point and a level group per
// level, terrain and water groups, the camera rig, the arrows and the wheel.
struct SetupWorld : DriveWorld {
  GameObject* scene_root = nullptr;
  std::vector<GameObject*> templates, spawns, groups;
  GameObject *terrain = nullptr, *water = nullptr, *wheel = nullptr, *left = nullptr, *right = nullptr;
  CustomCamera* camera = nullptr;
  ObjectiveHandler* objectives = nullptr;

  // Stores the choices that the set-up reads while waking, so it has to be called before build.
  // Mode 1 keeps its level under a key of its own; for other modes the level goes to the second
  // key.
  void prefs_for(int mode, int level, int car, int rewarded) {
    prefs->set_int(keys::SelectedModeIndex, mode);
    prefs->set_int(mode == 1 ? keys::SelectedLevelIndex : keys::SelectedLevelIndex1, level);
    prefs->set_int(keys::SelectedPlayerCarIndex, car);
    prefs->set_int(keys::RewardedCarGiven, rewarded);
  }

  // Builds the scene objects (not yet live) and wakes them, as a scene file load does.
  DriveSceneSetup& build(int levels = 21) {
    // The anchor object serves only to reach the scene in which the rest is created.
    Scene& scene = engine.create_object("Anchor").scene();
    scene_root = &scene.create_object("Scene");
    GameObject& vehicles = scene.create_object("Vehicles", scene_root);
    for (const char* name : kStuntVehicles) {
      GameObject& t = scene.create_object(name, &vehicles);
      t.set_tag("Player");
      // The templates stay inactive; what drives is a copy, recognised by "(Clone)" after the
      // name.
      t.set_active(false);
      templates.push_back(&t);
    }
    for (int i = 0; i < levels; ++i) {
      GameObject& s = scene.create_object("SpawnPoint" + std::to_string(i), scene_root);
      // Each spawn point is 10 units further along x and turned 15 degrees more than the one
      // before, so a vehicle's position tells which point was used.
      s.transform().set_position({10.f * i, 1, 5});
      s.transform().set_euler_angles({0, 15.f * i, 0});
      spawns.push_back(&s);
      GameObject& g = scene.create_object("Level" + std::to_string(i), scene_root);
      // The groups start off, so an active one was switched on by the set-up.
      g.set_active(false);
      groups.push_back(&g);
    }
    terrain = &scene.create_object("Terrain", scene_root);
    water = &scene.create_object("Water", scene_root);
    wheel = &scene.create_object("SteeringWheel", scene_root);
    left = &scene.create_object("Left", scene_root);
    right = &scene.create_object("Right", scene_root);
    GameObject& rig = scene.create_object("CameraRig", scene_root);
    camera = rig.add_component<CustomCamera>();
    GameObject& handler = scene.create_object("ObjectiveHandler", scene_root);
    objectives = handler.add_component<ObjectiveHandler>();

    GameObject& o = scene.create_object("DriveSceneSetup", scene_root);
    auto* setup = o.add_component<DriveSceneSetup>();
    // The lists keep the order of creation, because the set-up picks from them by index.
    for (auto* t : templates) setup->selectableVehicles.push_back(t);
    for (auto* s : spawns) setup->SpawnPointsForVehicles.push_back(s);
    for (auto* g : groups) setup->LevelsObjects.push_back(g);
    setup->CustomCamera = &rig;
    setup->customCam = camera;
    setup->OH = objectives;
    setup->Terrain_Data = terrain;
    setup->Water_Data = water;
    setup->LeftRightButn = {left, right};
    setup->StreeingButton = wheel;
    // Waking comes last: the set-up spawns its vehicle at this moment and needs the lists, the
    // camera and the objectives assigned above. Anything filled in later would miss the first
    // spawn.
    engine.awaken(*scene_root);
    return *setup;
  }
  // An empty handle gives "(none)", so a comparison fails with a readable name instead of reaching
  // through it.
  std::string spawned_name(DriveSceneSetup& s) { return s.spawnedVehicle ? s.spawnedVehicle->name() : "(none)"; }
};
using SetupTest = WorldTest<SetupWorld>;

TEST_F(SetupTest, VehicleChoiceByModeLevelAndTrial) {
  struct Case {
    int mode, level, car, rewarded;
    // The expected spawn number is also the number of the level group and of Level_Index, since
    // these three go together.
    int expected_vehicle, expected_spawn;
  } cases[] = {
      {1, 2, 5, 0, 2, 2},    // levels 0-3 drive the vehicle of their index
      {1, 2, 5, 1, 5, 2},    // ...unless a trial vehicle was just taken
      {1, 7, 5, 0, 5, 7},    // later levels: the selected vehicle
      {1, 7, 5, 1, 5, 7},
      {2, 13, 5, 0, 5, 3},   // mode 2: layout 13 % 10 = 3; 13 >= 4 drives the selection
      {2, 1, 5, 0, 1, 1},    // mode 2 level 1: vehicle 1
      {2, 3, 6, 1, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.level << " rewarded " << c.rewarded);
    // A new world for each case, so that neither saved choices nor vehicles of one case reach the
    // next.
    SetupWorld t;
    t.prefs_for(c.mode, c.level, c.car, c.rewarded);
    DriveSceneSetup& setup = t.build();
    EXPECT_EQ(t.spawned_name(setup), std::string(kStuntVehicles[c.expected_vehicle]) + "(Clone)");
    ASSERT_TRUE(setup.spawnedVehicle);
    EXPECT_TRUE(setup.spawnedVehicle->active_in_hierarchy());
    // Neighbouring points are 10 apart, so this small tolerance accepts only the expected one.
    EXPECT_NEAR(glm::distance(setup.spawnedVehicle->transform().position(), t.spawns[c.expected_spawn]->transform().position()), 0, 1e-4);
    EXPECT_TRUE(t.groups[c.expected_spawn]->active_self());
    EXPECT_EQ(setup.Level_Index, c.expected_spawn);
  }
}

TEST_F(SetupTest, ModeTwoWaterAndTerrainRules) {
  struct Case {
    int level;
    // The rules follow the layout, level % 10. Levels 1 and 11 share layout 1 and have no water; 7
    // and 16 give layouts 7 and 6 and have no terrain; 13 and 5 give 3 and 5 and keep both.
    bool water, terrain;
  } cases[] = {{13, true, true}, {1, false, true}, {11, false, true}, {7, true, false}, {5, true, true}, {16, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetupWorld t;
    t.prefs_for(2, c.level, 0, 0);
    // Ten spawn points and groups are enough, as the highest level here, 16, folds to 6.
    DriveSceneSetup& setup = t.build(10);
    EXPECT_EQ(t.water->active_self(), c.water);
    EXPECT_EQ(t.terrain->active_self(), c.terrain);
    EXPECT_EQ(setup.CurrentLevel, c.level % 10);
  }
}

TEST_F(SetupTest, TheNightScenePlaysItsLayoutWithTheSelectedVehicleAndTheOffroadCamera) {
  // Mode 3 has no per-level vehicle rule: the selection drives the layout the scene is set to.
  prefs_for(3, 0, 3, 0);
  prefs->set_int(keys::SelectedLevelIndex1, 1);  // another mode's level key changes nothing
  DriveSceneSetup& night = build(10);
  // The saved index 3 is the Hummer. It has different camera values in the two tables, so the
  // checks below can tell which table was used.
  EXPECT_EQ(spawned_name(night), "Hummer(Clone)");
  // Following the other mode's key would give 1 here and switch on the second group.
  EXPECT_EQ(night.Level_Index, 0);
  EXPECT_TRUE(groups[0]->active_self());
  EXPECT_FLOAT_EQ(camera->TPSDistance, 7.f);  // the off-road row, not the stunt one (5.5)
  EXPECT_FLOAT_EQ(camera->TPSHeight, 2.f);
  EXPECT_FLOAT_EQ(camera->TPSPitchAngle, 1.f);
}

TEST_F(SetupTest, AnUnknownModeSpawnsNothingButStillSchedulesTheRespawn) {
  prefs_for(0, 0, 0, 0);
  DriveSceneSetup& setup = build();
  EXPECT_FALSE(setup.spawnedVehicle);
  // The respawn is scheduled by name whether or not a vehicle was spawned, so it is still pending
  // here.
  EXPECT_TRUE(setup.is_invoking("OnPressResetVehicle"));
}

TEST_F(SetupTest, ARespawnOfADrivingVehicleGivesOneThatStartsByItself) {
  prefs_for(1, 8, 6, 0);
  DriveSceneSetup& setup = build();
  run(1.1);  // the 1-s respawn: the engine was never started, the start button will ask
  EXPECT_FALSE(setup.isRespawn);
  // The templates carry no VehicleController, so the running vehicle is made by hand. Its engine
  // has to be running before the reset, because the set-up judges by the vehicle it is about to
  // replace and the new copy knows nothing of it.
  auto* vehicle = setup.spawnedVehicle->add_component<VehicleController>();
  vehicle->start_engine();
  setup.OnPressResetVehicle();  // a drowning or a script, not the reset button
  EXPECT_TRUE(setup.isRespawn);
}

TEST_F(SetupTest, TheCameraIsFittedFromTheModesOwnTable) {
  struct Case {
    int mode;
    const char* name;
    // V8, Hummer and Jeep Yellow appear under both modes with different numbers, which shows that
    // the mode selects the table and the name selects the row.
    float distance, height, pitch;
  } cases[] = {
      {1, "V8", 7.2f, 3.22f, 0.44f},          {2, "V8", 6.39f, 2.66f, 0.44f},
      {1, "Hummer", 5.5f, 0.5f, 7.f},         {2, "Hummer", 7.f, 2.f, 1.f},
      {2, "MonsterTruck", 8.f, 1.7f, -11.45f}, {2, "Jeep Yellow", 6.31f, 1.09f, -1.47f},
      {1, "Jeep Yellow", 6.f, 1.f, 7.f},       {1, "Mystery Van", 6.f, 2.f, 7.f},  // no row: defaults stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " mode " << c.mode);
    DriveWorld t;
    t.prefs->set_int(keys::SelectedModeIndex, c.mode);
    // Both level keys get 7, so either mode is past the levels with a fixed vehicle and uses the
    // selected one. No selection is stored, and the only template is taken.
    t.prefs->set_int(keys::SelectedLevelIndex, 7);
    t.prefs->set_int(keys::SelectedLevelIndex1, 7);
    Scene& scene = t.engine.create_object("Anchor").scene();
    GameObject& root = scene.create_object("Root");
    GameObject& vehicle = scene.create_object(c.name, &root);  // the only template
    vehicle.set_active(false);
    GameObject& spawn = scene.create_object("Spawn", &root);
    GameObject& rig = scene.create_object("Rig", &root);
    auto* cam = rig.add_component<CustomCamera>();
    auto* setup = scene.create_object("Setup", &root).add_component<DriveSceneSetup>();
    setup->selectableVehicles = {&vehicle};
    // Level 7 needs an eighth entry; the same object can fill all eight, as only the camera
    // matters here.
    setup->SpawnPointsForVehicles.assign(8, &spawn);
    setup->CustomCamera = &rig;
    t.engine.awaken(root);
    EXPECT_EQ(setup->spawnedVehicle->name(), std::string(c.name) + "(Clone)");
    EXPECT_FLOAT_EQ(cam->TPSDistance, c.distance);
    EXPECT_FLOAT_EQ(cam->TPSHeight, c.height);
    EXPECT_FLOAT_EQ(cam->TPSPitchAngle, c.pitch);
  }
}

TEST_F(SetupTest, OneSecondLaterTheVehicleIsRespawnedAndHandedToTheCamera) {
  prefs_for(1, 8, 6, 0);
  DriveSceneSetup& setup = build();
  // Kept only to compare addresses. It is not used to reach the object, which the respawn removes.
  GameObject* first = setup.spawnedVehicle.get();
  run(0.9);
  EXPECT_EQ(setup.spawnedVehicle.get(), first);
  run(0.2);
  ASSERT_TRUE(setup.spawnedVehicle);
  EXPECT_NE(setup.spawnedVehicle.get(), first);
  EXPECT_EQ(camera->playerCar.get(), setup.spawnedVehicle.get());
  EXPECT_EQ(spawned_name(setup), "Jeep Yellow(Clone)");
  // Gives the removed copy time to disappear before the count. The nine templates also have the
  // "Player" tag, but they are inactive and do not count, so one is the right number.
  run(0.1);
  EXPECT_EQ(engine.find_objects_with_tag("Player").size(), 1u);  // the first copy is gone
}

TEST_F(SetupTest, RespawnAfterTheThirdObjectiveStandsAtItsResetPointPlusOneAndAHalf) {
  prefs_for(1, 4, 2, 0);
  DriveSceneSetup& setup = build();
  // Level 4 has four objectives; the third is reached.
  Level level;
  std::vector<GameObject*> resets;
  for (int k = 0; k < 4; ++k) {
    // Each reset point has its own x and z, so the position shows which one was chosen: number 2
    // stands at (102, 3, 220).
    GameObject& r = make("Reset" + std::to_string(k), nullptr, {100.f + k, 3, 200.f + 10 * k});
    r.transform().set_euler_angles({0, 90, 0});
    resets.push_back(&r);
    Objective objective;
    AssociatedObject a;
    a.ResetPosition = &r;
    objective.AsociatedObjects.push_back(a);
    level.All.push_back(objective);
  }
  // The level is looked up by its index, so level 4 needs five entries. They are filled after
  // build, which means that the first spawn took place without them.
  objectives->AllObjectives.assign(5, Level{});
  objectives->AllObjectives[4] = level;
  objectives->ProgressStart = true;
  // Three objectives reached means that the third, at index 2, is the last one done. Its reset
  // point plus 1.5 on each axis gives (103.5, 4.5, 221.5).
  objectives->Progress = 3;
  setup.OnPressResetVehicle();
  ASSERT_TRUE(setup.spawnedVehicle);
  EXPECT_NEAR(glm::distance(setup.spawnedVehicle->transform().position(), Vec3(102 + 1.5f, 3 + 1.5f, 220 + 1.5f)), 0, 1e-4);
  EXPECT_NEAR(setup.spawnedVehicle->transform().euler_angles().y, 90, 1e-3);
  EXPECT_EQ(spawned_name(setup), std::string(kStuntVehicles[2]) + "(Clone)");  // level 4 > 3: the selected vehicle
}

TEST_F(SetupTest, AMissingResetPointLeavesTheSceneWithoutAVehicle) {
  prefs_for(1, 4, 2, 0);
  DriveSceneSetup& setup = build();
  objectives->AllObjectives.assign(5, Level{});
  // Progress 1 points to the first objective, which has no associated object and so no reset
  // point. The old vehicle is given up all the same, and the handle must end up empty rather than
  // keep pointing to it.
  objectives->AllObjectives[4].All.resize(2);  // objectives without associated objects
  objectives->ProgressStart = true;
  objectives->Progress = 1;
  setup.OnPressResetVehicle();
  EXPECT_FALSE(setup.spawnedVehicle);
}

TEST_F(SetupTest, SavedIndicesBeyondTheSceneStillGiveAVehicleAfterTheRespawn) {
  prefs_for(1, 9, 40, 0);  // a vehicle index the scene does not have
  DriveSceneSetup& setup = build();
  ASSERT_TRUE(setup.spawnedVehicle);
  // The vehicle stands at spawn point 0 although level 9 has a point of its own: with index 40 and
  // only nine templates, the normal choice by level does not take place.
  EXPECT_NEAR(glm::distance(setup.spawnedVehicle->transform().position(), spawns[0]->transform().position()), 0, 1e-4);
  const std::string first = spawned_name(setup);
  run(1.1);
  EXPECT_EQ(spawned_name(setup), first);  // the same vehicle comes back
  prefs_for(2, 5, 40, 0);
  SetupWorld t;
  t.prefs_for(2, 5, 40, 0);
  DriveSceneSetup& mode2 = t.build(10);
  // Mode 2 with level 5 would drive the selected vehicle; as index 40 does not exist, the first
  // template takes its place.
  EXPECT_EQ(t.spawned_name(mode2), std::string(kStuntVehicles[0]) + "(Clone)");
}

TEST_F(SetupTest, WithoutAStoredChoiceNoSchemeIsAppliedButTheFieldIsRead) {
  prefs->set_int(keys::SwitchCN, 1);
  prefs_for(1, 0, 0, 0);
  DriveSceneSetup& setup = build();
  // The field takes the stored 1 unchanged. Compare the next test, where a choice has been made,
  // the scheme is applied and the field moves on to 0.
  EXPECT_EQ(setup.SwitchCN, 1);
  EXPECT_TRUE(wheel->active_self() && left->active_self() && right->active_self());  // as authored
  EXPECT_FALSE(prefs->has_key(keys::ControlSelected));
}

TEST_F(SetupTest, SwitchControlTogglesArrowsWheelArrows) {
  prefs->set_int(keys::ControlSelected, 1);
  prefs->set_int(keys::SwitchCN, 1);
  prefs_for(1, 0, 0, 0);
  DriveSceneSetup& setup = build();  // applies the stored arrows
  EXPECT_FALSE(wheel->active_self());
  EXPECT_TRUE(left->active_self() && right->active_self());
  EXPECT_FALSE(provider->SteeringHandle);
  EXPECT_EQ(prefs->get_int(keys::SwitchCN), 1);
  // The saved key holds the scheme in use, 1 for the arrows and 0 for the wheel, while the field
  // holds the one the next SwitchControl will apply. From key 1 and field 0, a switch gives key 0
  // and field 1, and another returns to key 1 and field 0. Swapping the two meanings would make a
  // switch apply the scheme already shown.
  EXPECT_EQ(setup.SwitchCN, 0);

  setup.SwitchControl();
  EXPECT_TRUE(wheel->active_self());
  EXPECT_FALSE(left->active_self() || right->active_self());
  EXPECT_TRUE(provider->SteeringHandle);
  EXPECT_EQ(prefs->get_int(keys::SwitchCN), 0);
  EXPECT_EQ(setup.SwitchCN, 1);

  setup.SwitchControl();
  EXPECT_FALSE(wheel->active_self());
  EXPECT_EQ(prefs->get_int(keys::SwitchCN), 1);

  setup.SwitchCN = 7;  // not a scheme: only the choice is recorded
  setup.SwitchControl();
  EXPECT_FALSE(wheel->active_self());
  EXPECT_EQ(prefs->get_int(keys::SwitchCN), 1);
  EXPECT_EQ(prefs->get_int(keys::ControlSelected), 1);
}

TEST_F(SetupTest, FirstChoicePromptAndPauseReapply) {
  prefs_for(1, 0, 0, 0);
  DriveSceneSetup& setup = build();
  // The pause dialog's resume before any choice: nothing to re-apply, the prompt stays due.
  setup.SwitchControlPause();
  EXPECT_EQ(prefs->get_int(keys::ControlSelected), 0);
  // Makes the first choice: it records that one was made, stores the arrows as the scheme and
  // applies them at once.
  setup.SetSwitchValueOnce(1);
  EXPECT_EQ(prefs->get_int(keys::ControlSelected), 1);
  EXPECT_EQ(prefs->get_int(keys::SwitchCN), 1);
  EXPECT_FALSE(wheel->active_self());
  setup.SwitchControlPause();  // re-applies the stored arrows
  EXPECT_FALSE(wheel->active_self());
  EXPECT_TRUE(left->active_self());
  // Applying the arrows again leaves the field at the wheel, so the next switch still goes to the
  // other scheme.
  EXPECT_EQ(setup.SwitchCN, 0);
}

TEST_F(SetupTest, TheSchemeSelectorHighlightsAndSwitches) {
  prefs_for(1, 0, 0, 0);
  // The returned set-up is not needed by name, but it has to exist, since the selector's changes
  // are checked on the wheel and arrows it controls.
  build();
  Scene& scene = scene_root->scene();
  GameObject& panel = scene.create_object("SchemePanel");
  // Built and woken while inactive, so that the highlight is first worked out when the panel is
  // switched on, with the buttons and both sprites already assigned.
  panel.set_active(false);
  GameObject& wheel_choice = scene.create_object("WheelChoice", &panel);
  wheel_choice.add_component<Image>();
  auto* wheel_button = wheel_choice.add_component<Button>();
  GameObject& arrow_choice = scene.create_object("ArrowChoice", &panel);
  arrow_choice.add_component<Image>();
  auto* arrow_button = arrow_choice.add_component<Button>();
  auto* selector = panel.add_component<controllerSwitch>();
  // The order matches the saved values: 0 is the wheel and 1 the arrows.
  selector->Controller = {wheel_button, arrow_button};
  selector->Select = "on";
  selector->UnSelect = "off";
  engine.awaken(panel);
  panel.set_active(true);  // "SwitchCN" absent: the wheel choice is highlighted
  EXPECT_EQ(wheel_choice.get_component<Image>()->sprite, "on");
  EXPECT_EQ(arrow_choice.get_component<Image>()->sprite, "off");

  // One call has to do both jobs: move the highlight and switch the controls in the drive scene.
  selector->ChangeToArrow();
  EXPECT_EQ(arrow_choice.get_component<Image>()->sprite, "on");
  EXPECT_FALSE(wheel->active_self());
  selector->ChangeToStreeing();
  EXPECT_EQ(prefs->get_int(keys::SwitchCN), 0);
  EXPECT_TRUE(wheel->active_self());
  EXPECT_FALSE(left->active_self() || right->active_self());
  EXPECT_TRUE(provider->SteeringHandle);
  EXPECT_EQ(wheel_choice.get_component<Image>()->sprite, "on");
}

TEST_F(SetupTest, SteeringComesFromTheWheelOrTheArrows) {
  GameObject& arrows = make("Arrows");
  auto* buttons = arrows.add_component<SteerButtons>();
  // The wheel's share is its angle over the maximum, 50 / 200 = 0.25.
  provider->steering_wheel_max_angle = 200;
  provider->steering_wheel_angle = 50;
  provider->SteerButtons.Value = 0;
  provider->SteeringHandle = true;
  EXPECT_FLOAT_EQ(provider->steering_source(), 0.25f);
  // From here the wheel's angle no longer counts, although it still stands at 50.
  provider->SteeringHandle = false;
  buttons->LeftPressed();
  EXPECT_FLOAT_EQ(provider->steering_source(), -1.f);
  buttons->RightPressed();  // left still held: the last press wins
  EXPECT_FLOAT_EQ(provider->steering_source(), 1.f);
  // Releasing one arrow sets the value to 0 even though the left one was never released; the
  // steering does not fall back to -1.
  buttons->RightReleased();
  EXPECT_FLOAT_EQ(provider->steering_source(), 0.f);
}

}  // namespace
}  // namespace offroad::test
