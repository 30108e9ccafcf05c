// The generated drive scenes load and hold what a drive scene needs: the vehicle templates in
// the showroom catalogue's order (a vehicle index means one vehicle everywhere), a spawn point, level group, objective set
// and countdown entry per level, checkpoints tagged "CheckPoint", and the scene's own objects.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "app/drive_scene_support.h"
#include "app/game_app.h"
#include "camera/CameraAngleColliderEnter.h"
#include "camera/CameraAngleColliderExit.h"
#include "camera/CustomCamera.h"
#include "drive/Autopilot.h"
#include "drive/DriveSceneSetup.h"
#include "drive/ObjectiveHandler.h"
#include "drive/RewardPlayer.h"
#include "drive/Wateparticle.h"
#include "drive/TimeController.h"
#include "drive/drive_scene_fixture.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/particle_system.h"
#include "platform/vehicle/vehicle_controller.h"

namespace offroad::test {
namespace {

struct SceneCase {
  int mode;
  const char* scene;
  int levels;
  size_t time_entries;
};

const SceneCase kScenes[] = {
    {1, "StuntMode", 21, 21},
    {2, "Offroad", 10, 9},
    {3, "Offroad Drive Scene Night", 0, 0},
};

// The drive-scene template names of the showroom catalogue, in showroom order.
std::vector<std::string> catalogue_vehicles() {
  std::ifstream in(std::filesystem::path(OFFROAD_ASSETS_DIR) / "data" / "PlayerCars.json");
  const nlohmann::json catalogue = nlohmann::json::parse(in);
  std::vector<std::string> names;
  for (const auto& car : catalogue.at("cars")) names.push_back(car.at("playerCar").get<std::string>());
  return names;
}

struct GeneratedScenes : ::testing::TestWithParam<SceneCase> {};

TEST_P(GeneratedScenes, HoldTheirNamedObjects) {
  const SceneCase& c = GetParam();
  const auto folder = std::filesystem::temp_directory_path() / ("offroad-generated-scenes-" + std::string(c.scene));
  std::filesystem::remove_all(folder);
  GameAppOptions options;
  options.data_dir = folder;
  options.quiet_console = true;
  GameApp app(options);
  Engine& engine = app.engine();
  ensure_drive_scene_support(engine);
  app.prefs().set_int(keys::SelectedModeIndex, c.mode);
  LogCapture log;
  log.set_forward(false);
  ASSERT_TRUE(engine.scenes().load_scene_now(c.scene)) << (log.lines().empty() ? "" : log.lines().back());

  DriveSceneSetup* setup = DriveSceneSetup::Instance.get();
  ASSERT_NE(setup, nullptr);
  // A vehicle bought in the showroom is the one driven here.
  const std::vector<std::string> vehicles = catalogue_vehicles();
  ASSERT_EQ(setup->selectableVehicles.size(), vehicles.size());
  std::set<float> powers;
  for (size_t i = 0; i < vehicles.size(); ++i) {
    GameObject* t = setup->selectableVehicles[i].get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), vehicles[i]) << "vehicle index " << i;
    EXPECT_FALSE(t->active_self());
    EXPECT_EQ(t->tag(), "Player");
    EXPECT_NE(DriveSceneSetup::CameraFitFor(game_mode_from_index(c.mode), t->name() + "(Clone)"), nullptr) << t->name();
    ASSERT_NE(t->child(6), nullptr);
    EXPECT_EQ(t->child(6)->name(), "EngineSound");
    auto* vehicle = t->get_component<VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    powers.insert(vehicle->motor.max_power * 1000 + vehicle->handling.max_speed);
    // The bow wave in water: one effect object of the vehicle's own, a visible spray.
    auto* splash = t->get_component<Wateparticle>();
    ASSERT_NE(splash, nullptr) << t->name();
    GameObject* effect = splash->WaterEffect.get();
    ASSERT_NE(effect, nullptr) << t->name();
    EXPECT_TRUE(effect->is_child_of(*t));
    EXPECT_FALSE(effect->active_self());
    EXPECT_NE(effect->get_component<ParticleSystem>(), nullptr);
  }
  // The scene's reward object.
  ASSERT_NE(RewardPlayer::Instance.get(), nullptr);
  EXPECT_EQ(&RewardPlayer::Instance->game_object(), engine.find_by_path("DriveDialogs/RewardObject"));
  EXPECT_GE(powers.size(), vehicles.size() - 1) << "the vehicles should drive differently";
  if (c.mode == 3) {  // the night scene holds one night course of its own: only its vehicles are checked
    app.shutdown();
    std::filesystem::remove_all(folder);
    return;
  }

  EXPECT_EQ(setup->SpawnPointsForVehicles.size(), static_cast<size_t>(c.levels));
  ASSERT_EQ(setup->LevelsObjects.size(), static_cast<size_t>(c.levels));
  ASSERT_NE(setup->customCam.get(), nullptr);
  EXPECT_NE(setup->Terrain_Data.get(), nullptr);
  EXPECT_NE(setup->Water_Data.get(), nullptr);
  EXPECT_EQ(setup->LeftRightButn.size(), 2u);
  EXPECT_NE(setup->StreeingButton.get(), nullptr);

  ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
  ASSERT_NE(objectives, nullptr);
  ASSERT_EQ(objectives->AllObjectives.size(), static_cast<size_t>(c.levels));
  for (int i = 0; i < c.levels; ++i) {
    SCOPED_TRACE(i);
    const Level& level = objectives->AllObjectives[i];
    EXPECT_GE(level.All.size(), 4u);
    for (const Objective& o : level.All) {
      ASSERT_EQ(o.AsociatedObjects.size(), 1u);
      const AssociatedObject& a = o.AsociatedObjects[0];
      ASSERT_TRUE(a.AObject && a.AobjectPosition && a.ResetPosition);
      EXPECT_EQ(a.AObject->tag(), "CheckPoint");
      EXPECT_TRUE(a.AObject->is_child_of(*setup->LevelsObjects[i]));
      EXPECT_GE(a.bonus, 0);
    }
    // Layouts that go without the shared terrain bring their own ground.
    if (c.mode == 2 && i > 5) {
      GameObject* ground = setup->LevelsObjects[i]->find("Ground");
      ASSERT_NE(ground, nullptr);
      EXPECT_NE(ground->get_component<TerrainCollider>(), nullptr);
    }
  }
  TimeController* timer = engine.find_object_of_type<TimeController>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->timeToCompleteLevels.size(), c.time_entries);
  for (int t : timer->timeToCompleteLevels) EXPECT_GE(t, 60);
  EXPECT_NE(engine.find_by_path("VehicleControlsCanvas/GameControls/Gas"), nullptr);
  EXPECT_NE(engine.find_by_path("HUD/EngineOnButton"), nullptr);
  EXPECT_NE(engine.find_by_path("IntroCamera"), nullptr);
  // Camera height zones come in entry/exit pairs.
  const auto entries = engine.find_objects_of_type<CameraAngleColliderEnter>(true);
  EXPECT_FALSE(entries.empty());
  EXPECT_EQ(entries.size(), engine.find_objects_of_type<CameraAngleColliderExit>(true).size());
  app.shutdown();
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(DriveScenes, GeneratedScenes, ::testing::ValuesIn(kScenes),
                         [](const auto& info) {
                           std::string name = info.param.scene;
                           std::erase(name, ' ');
                           return name;
                         });

// One reward object a scene: a reload makes the new scene's the instance, and a copy of it
// (a second reward object) loses its RewardPlayer and leaves the instance alone.
TEST(DriveSceneRewardObject, IsTheOneInstanceAndACopyRemovesItsOwn) {
  const auto folder = std::filesystem::temp_directory_path() / "offroad-reward-object";
  std::filesystem::remove_all(folder);
  GameAppOptions options;
  options.data_dir = folder;
  options.quiet_console = true;
  GameApp app(options);
  Engine& engine = app.engine();
  ensure_drive_scene_support(engine);
  app.prefs().set_int(keys::SelectedModeIndex, 2);
  LogCapture log;
  log.set_forward(false);
  ASSERT_TRUE(engine.scenes().load_scene_now("Offroad"));
  RewardPlayer* first = RewardPlayer::Instance.get();
  ASSERT_NE(first, nullptr);

  ASSERT_TRUE(engine.scenes().load_scene_now("Offroad"));
  RewardPlayer* reloaded = RewardPlayer::Instance.get();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(&reloaded->game_object(), engine.find_by_path("DriveDialogs/RewardObject"));

  GameObject* original = engine.find_by_path("DriveDialogs/RewardObject");
  GameObject* copy = engine.instantiate(*original, original->parent());
  ASSERT_NE(copy, nullptr);
  engine.run_frames(1);
  EXPECT_EQ(copy->get_component<RewardPlayer>(), nullptr);
  EXPECT_EQ(RewardPlayer::Instance.get(), reloaded);
  app.shutdown();
  std::filesystem::remove_all(folder);
}

TEST(AutopilotSteering, PurePursuitAndBendSpeeds) {
  EXPECT_FLOAT_EQ(Autopilot::PursuitSteer({0, 0, 10}, 2.6f, 34), 0);
  const float right = Autopilot::PursuitSteer({3, 0, 10}, 2.6f, 34);
  EXPECT_GT(right, 0.2f);
  EXPECT_FLOAT_EQ(Autopilot::PursuitSteer({-3, 0, 10}, 2.6f, 34), -right);
  EXPECT_FLOAT_EQ(Autopilot::PursuitSteer({-1, 0, -10}, 2.6f, 34), -1);  // behind: full lock its way
  EXPECT_LT(Autopilot::PursuitSteer({3, 0, 20}, 2.6f, 34), right);       // further off: gentler
  EXPECT_FLOAT_EQ(Autopilot::BendSpeed(0, 20, 4.5f, 7, 17), 17);
  EXPECT_NEAR(Autopilot::BendSpeed(90, 20, 4.5f, 7, 17), std::sqrt(4.5f * 20 / 1.5707964f), 1e-4);  // radius 12.7 m
  EXPECT_FLOAT_EQ(Autopilot::BendSpeed(170, 10, 4.5f, 7, 17), 7);
}

}  // namespace
}  // namespace offroad::test
