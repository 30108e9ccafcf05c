// The player vehicle's course reactions: checkpoints and the order of the objective update
// and the finish effects, the finish collider, coins, ramps and the hold after the finish.
#include "drive/CollisionDetection.h"

#include "camera/CustomCamera.h"
#include "level_flow_fixture.h"
#include "drive/CheckPoint.h"
#include "drive/DriveSceneSetup.h"
#include "drive/EnableHurdle.h"
#include "drive/FinishConfetti.h"
#include "drive/LookAtTarget.h"
#include "drive/ObjectiveHandler.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/mobile_input_provider.h"
#include "platform/vehicle/vehicle.h"

namespace offroad::test {
namespace {

// Builds a small course with three checkpoints, their objectives, the player vehicle and the
// finish objects. The tests call the vehicle's trigger and collision reactions directly instead of
// driving it through the physics, so each contact comes exactly when and as often as the test
// wants.
class CollisionDetectionTest : public LevelFlowTest {
 protected:
  CollisionDetection* car = nullptr;
  GameObject* car_object = nullptr;
  ObjectiveHandler* objectives = nullptr;
  LookAtTarget* arrow = nullptr;
  FinishConfetti* finish = nullptr;
  CustomCamera* camera = nullptr;
  std::vector<GameObject*> checkpoints;
  GameObject *confetti = nullptr, *finish_text = nullptr, *sfx = nullptr;
  // Read by build_course, so a test has to set it before load_level.
  bool with_vehicle = false;

  void SetUp() override {
    LevelFlowTest::SetUp();
    // Runs during load_level. A test that needs more objects replaces it and calls build_course
    // first, so that car, finish_text and the other pointers are set before it adds to them.
    extra = [this](Scene& scene) { build_course(scene); };
  }

  void build_course(Scene& scene) {
    // Emptied first, so that building again does not keep pointers into an earlier scene.
    checkpoints.clear();
    GameObject& handler = scene.create_object("ObjectiveHandler");
    objectives = handler.add_component<ObjectiveHandler>();
    Level level;
    level.Name = "Level 1";
    for (int i = 0; i < 3; ++i) {
      GameObject& cp = scene.create_object("CheckPoint" + std::to_string(i));
      cp.set_tag("CheckPoint");
      // Starts switched off; the load itself has to bring up the first checkpoint, which the first
      // test asserts before it drives on.
      cp.set_active(false);
      cp.add_component<BoxCollider>()->is_trigger = true;
      checkpoints.push_back(&cp);
      Objective objective;
      AssociatedObject associated;
      associated.AObject = &cp;
      associated.AobjectPosition = &cp;
      associated.ResetPosition = &cp;
      // The bonuses are 10, 20 and 30, different enough for a sum to tell which of them were
      // counted.
      associated.bonus = 10 * (i + 1);
      objective.AsociatedObjects.push_back(associated);
      level.All.push_back(objective);
    }
    objectives->AllObjectives = {level};
    objectives->LevelsOrder = {0};

    GameObject& vehicle = scene.create_object("Car");
    vehicle.set_tag("Player");
    if (with_vehicle) vehicle.add_component<VehicleController>();
    car = vehicle.add_component<CollisionDetection>();
    car_object = &vehicle;
    GameObject& arrow_object = scene.create_object("Arrow", &vehicle);
    arrow = arrow_object.add_component<LookAtTarget>();
    car->Arrow = &arrow_object;
    finish_text = &scene.create_object("FinishText");
    finish_text->set_active(false);
    car->FinishText = finish_text;
    sfx = &scene.create_object("CheckPointSFX");
    sfx->set_active(false);
    car->SFX = sfx;

    GameObject& celebration = scene.create_object("Finish");
    finish = celebration.add_component<FinishConfetti>();
    confetti = &scene.create_object("Confetti", &celebration);
    // Off at the start, so finding it active proves that the finish effects have run.
    confetti->set_active(false);
    GameObject& victory = scene.create_object("Victory", &celebration);
    victory.set_active(false);
    finish->VictoryObjects = {confetti, &victory};

    camera = scene.create_object("CameraRig").add_component<CustomCamera>();
  }

  Collider& trigger_of(GameObject& o) { return *o.get_component<BoxCollider>(); }
  // Counts the copies by their "(Clone)" name, since the original sound object stays inactive and
  // is only the pattern for them. A copy that has been switched off is not counted.
  int sfx_copies() const {
    int n = 0;
    engine.visit_objects([&](GameObject& o) {
      n += o.name() == "CheckPointSFX(Clone)" && o.active_self();
      return true;
    });
    return n;
  }
};

TEST_F(CollisionDetectionTest, CheckpointsAdvanceTheArrowAndTheLastOneEndsTheLevelBeforeTheFinishEffects) {
  load_level(2, 0);
  ASSERT_TRUE(checkpoints[0]->active_self());
  car->on_trigger_enter(trigger_of(*checkpoints[0]));
  EXPECT_EQ(objectives->Progress, 1);
  EXPECT_FALSE(checkpoints[0]->active_self());
  // Passing a checkpoint switches off both the object and its collider; the tests of repeated
  // contacts below depend on the difference between the two.
  EXPECT_FALSE(checkpoints[0]->get_component<BoxCollider>()->enabled());
  EXPECT_EQ(arrow->target.get(), checkpoints[1]);
  EXPECT_EQ(sfx_copies(), 1);
  EXPECT_FALSE(manager->success);
  EXPECT_FALSE(confetti->active_self());

  car->on_trigger_enter(trigger_of(*checkpoints[1]));
  EXPECT_EQ(arrow->target.get(), checkpoints[2]);
  car->on_trigger_enter(trigger_of(*checkpoints[2]));
  // The objective update declared the success, and the finish effects followed at once.
  EXPECT_EQ(objectives->Progress, 3);
  EXPECT_TRUE(manager->success);
  EXPECT_TRUE(confetti->active_self());
  EXPECT_TRUE(finish_text->active_self());
  EXPECT_FALSE(car->Arrow->active_self());
  // The stored bonus is that of the second and third checkpoints, 50; the 10 of the first is not
  // part of it.
  EXPECT_EQ(prefs->get_int(keys::GamePlayBonus), 20 + 30);
  EXPECT_EQ(prefs->get_int(keys::Completed), 100);
}

TEST_F(CollisionDetectionTest, TheCheckpointsOwnReactionComingFirstStillCountsTheObjective) {
  load_level(2, 0);
  auto* own = checkpoints[0]->add_component<CheckPoint>();
  GameObject* body = car_object;
  auto* body_collider = body->add_component<BoxCollider>();
  // The physics world tells the checkpoint first, then the vehicle, of the same contact.
  own->on_trigger_enter(*body_collider);
  EXPECT_FALSE(checkpoints[0]->active_self());
  // The checkpoint has already hidden itself here, yet the contact must count. An inactive
  // checkpoint therefore cannot by itself be taken as one the vehicle has passed, or the arrow
  // would stay on it and the level could not be finished.
  car->on_trigger_enter(trigger_of(*checkpoints[0]));
  EXPECT_EQ(objectives->Progress, 1);
  EXPECT_EQ(arrow->target.get(), checkpoints[1]);
}

TEST_F(CollisionDetectionTest, ASecondContactWithAPassedCheckpointInTheSameStepCountsNothing) {
  load_level(2, 0);
  Collider& trigger = trigger_of(*checkpoints[0]);
  car->on_trigger_enter(trigger);
  // The first call has already switched the checkpoint off, but a contact found in the same step
  // can still be delivered. Counting it would move Progress to 2 and skip the second checkpoint.
  car->on_trigger_enter(trigger);  // another collider of the vehicle, same step
  EXPECT_EQ(objectives->Progress, 1);
  EXPECT_EQ(sfx_copies(), 1);
}

TEST_F(CollisionDetectionTest, TouchingTheFinishTwiceGivesOneSuccess) {
  GameObject* finish_line = nullptr;
  extra = [&](Scene& scene) {
    build_course(scene);
    finish_line = &scene.create_object("FinishCollider");
    finish_line->set_tag("FinishCollider");
    // Left as a solid collider, unlike the checkpoints, which is why the finish is reported
    // through on_collision_enter and not through the trigger reaction.
    finish_line->add_component<BoxCollider>();
  };
  load_level(1, 0);
  Collision hit;
  hit.collider = finish_line->get_component<BoxCollider>();
  hit.game_object = finish_line;
  car->on_collision_enter(hit);
  EXPECT_TRUE(manager->success);
  EXPECT_FALSE(pause_btn->active_self());
  car->on_collision_enter(hit);
  // Long enough for the delayed parts of the success to play out, so a second success would show
  // as another log line or as more than 150 in the currency.
  run(16);
  EXPECT_EQ(lines_containing("GG >>LevelComplete_M_Race_Level_0"), 1);
  EXPECT_EQ(prefs->get_int(keys::Currency), 150);
  EXPECT_TRUE(success_store->active_self());
}

TEST_F(CollisionDetectionTest, OneSecondAfterTheFinishTheVehicleIsHeldAndTheCameraFramesIt) {
  // The services and the flag both have to be in place before the load, because the scene creates
  // and wakes the VehicleController there.
  install_vehicle_services(engine);
  with_vehicle = true;
  load_level(2, 0);
  auto* vehicle = car_object->get_component<VehicleController>();
  ASSERT_NE(vehicle, nullptr);
  car->DoThis();
  // The two runs stop at 0.9 s and 1.1 s, on either side of the one-second delay, so the test does
  // not depend on the exact frame in which the hold begins.
  run(0.9);
  EXPECT_FALSE(car->isCompleted);
  run(0.2);
  EXPECT_TRUE(car->isCompleted);
  EXPECT_FLOAT_EQ(camera->TPSDistance, 9.5f);
  EXPECT_FLOAT_EQ(camera->TPSHeight, 0.9f);
  EXPECT_FLOAT_EQ(camera->TPSOffsetY, 0.25f);
  EXPECT_FLOAT_EQ(camera->TPSPitchAngle, 3.03f);
  EXPECT_FLOAT_EQ(camera->TPSOffsetX, 0.09f);
  // A few more frames let the hold reach the vehicle's input, which is read only after them.
  run(0.1);
  EXPECT_FLOAT_EQ(vehicle->input.throttle, 0);
  EXPECT_FLOAT_EQ(vehicle->input.handbrake, 1);
  EXPECT_FALSE(vehicle->automatic_input);  // the player's controls no longer reach it
}

TEST_F(CollisionDetectionTest, TheFinishedLabelShowsWhileTheDrivingControlsGoAway) {
  install_vehicle_services(engine);
  GameObject *controls = nullptr, *dialogs_canvas = nullptr;
  extra = [&](Scene& scene) {
    build_course(scene);
    controls = &scene.create_object("VehicleControlsCanvas");
    controls->add_component<Canvas>();
    dialogs_canvas = &scene.create_object("DriveDialogs");
    dialogs_canvas->add_component<Canvas>();
    // The label gets a canvas of its own, apart from the one the finish switches off.
    finish_text->set_parent(dialogs_canvas, false);
  };
  load_level(2, 0);
  MobileInputProvider* provider = MobileInputProvider::find(engine);
  provider->canvas = controls;
  car->DoThis();
  EXPECT_FALSE(provider->canvas_enabled());
  // Disabling a Canvas component leaves its children active, so this check alone would also pass
  // for a label nobody can see. The parent and canvas checks after it settle that.
  EXPECT_TRUE(finish_text->active_in_hierarchy());
  EXPECT_EQ(finish_text->parent(), dialogs_canvas);  // not moved under the switched-off canvas
  EXPECT_TRUE(dialogs_canvas->get_component<Canvas>()->enabled());
}

TEST_F(CollisionDetectionTest, ACoinIsCollectedOnceAndPaysNothing) {
  GameObject *coin = nullptr, *sparkle = nullptr;
  extra = [&](Scene& scene) {
    build_course(scene);
    coin = &scene.create_object("Coin");
    coin->set_tag("Coin");
    coin->add_component<BoxCollider>()->is_trigger = true;
    coin->add_component<MeshRenderer>();
    sparkle = &scene.create_object("Sparkle", coin);
    sparkle->set_active(false);
  };
  load_level(2, 0);
  Collider& trigger = trigger_of(*coin);
  car->on_trigger_enter(trigger);
  EXPECT_FALSE(trigger.enabled());
  EXPECT_FALSE(coin->get_component<MeshRenderer>()->enabled());
  EXPECT_TRUE(sparkle->active_self());
  // Switched off by hand, so that a second collection would show by turning it on again.
  sparkle->set_active(false);
  car->on_trigger_enter(trigger);  // hit again in the same step
  EXPECT_FALSE(sparkle->active_self());
  // Even the key is missing, which rules out a payment of zero being written as well.
  EXPECT_FALSE(prefs->has_key(keys::Currency));
}

TEST_F(CollisionDetectionTest, ARampBringsUpItsNextHurdle) {
  GameObject *ramp = nullptr, *hurdle = nullptr;
  extra = [&](Scene& scene) {
    build_course(scene);
    ramp = &scene.create_object("Ramp");
    ramp->set_tag("Ramp");
    ramp->add_component<BoxCollider>()->is_trigger = true;
    hurdle = &scene.create_object("NextHurdle");
    hurdle->set_active(false);
    // The ramp carries the link to its hurdle, so the vehicle needs no list of hurdles and only
    // has to react to the ramp's tag.
    ramp->add_component<EnableHurdle>()->NextHurdle = hurdle;
  };
  load_level(1, 0);
  car->on_trigger_enter(trigger_of(*ramp));
  EXPECT_TRUE(hurdle->active_self());
}

TEST_F(CollisionDetectionTest, TheSeventhChildIsTheEngineSound) {
  GameObject* sound = nullptr;
  extra = [&](Scene& scene) {
    build_course(scene);
    // The arrow is already the first child, so the loop adds Child0 to Child5 and stops at seven.
    // The last one created, at index 6, is the sound; adding a child before it in build_course
    // would shift that position.
    for (int i = 0; car_object->child_count() < 7; ++i) sound = &scene.create_object("Child" + std::to_string(i), car_object);
  };
  load_level(2, 0);
  car->EnginOff();
  EXPECT_FALSE(sound->active_self());
  // Switched on again first, so that the failure has something to switch off.
  car->EnginOn();
  EXPECT_TRUE(sound->active_self());
  manager->OnFail();  // the fail switches the engine sound off
  EXPECT_FALSE(sound->active_self());
}

TEST_F(CollisionDetectionTest, StuntModeHidesTheArrowAndARespawnedVehicleStartsItsEngine) {
  install_vehicle_services(engine);
  with_vehicle = true;
  extra = [&](Scene& scene) {
    build_course(scene);
    // The flag is set while the scene is still being built, so the vehicle finds it when it starts
    // and runs its engine without waiting for the start button.
    scene.create_object("DriveSceneSetup").add_component<DriveSceneSetup>()->isRespawn = true;
  };
  prefs->set_int(keys::ControlSelected, 1);
  load_level(1, 5);
  EXPECT_FALSE(car->Arrow->active_self());
  EXPECT_TRUE(car->isInStunts);
  EXPECT_TRUE(car_object->get_component<VehicleController>()->engine_running);
  EXPECT_EQ(CollisionDetection::Current.get(), car);
}

}  // namespace
}  // namespace offroad::test
