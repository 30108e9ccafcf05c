// The level flow's scene content: the dialog canvas and every course template load through
// the scene loader with the game's component types, and the dialog references land where
// the level flow expects them.
#include <gtest/gtest.h>

#include "ads/register_ads_components.h"
#include "analytics/register_analytics_components.h"
#include "camera/register_camera_components.h"
#include "drive/CarDrowning.h"
#include "drive/FinishConfetti.h"
#include "drive/GameDialogs.h"
#include "drive/GameManager.h"
#include "drive/LevelComplete.h"
#include "drive/register_drive_components.h"
#include "menu/register_rewards_settings_components.h"
#include "platform/audio/audio.h"
#include "platform/input/register_input_components.h"
#include "platform/prefs/prefs_store.h"
#include "progress/progress.h"
#include "platform/physics/physics.h"
#include "platform/render/register_render_components.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"

namespace offroad {
namespace {

// One test builds a scene from JSON with the dialog canvas, these course templates and the few
// outside objects the dialogs refer to, then follows the references from the GameManager and
// GameDialogs instances. SetUp must register the component types before the load, because the JSON
// names them as strings. The build method is handed to the scene system as a callback and runs
// when the scene is loaded. Each name in this list serves as both template and object name, which
// is what lets the checks find the objects by path.
const char* const kCourseTemplates[] = {"Ramp", "Coin", "MudArea", "ShallowWater", "DrowningZone", "FailZone", "Pickup",
                                        "FinishCollider", "FinishCelebration_StuntMode", "FinishCelebration_Offroad"};

class DriveTemplatesTest : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after the engine it refers to, so it is constructed later and destroyed earlier.
  SceneFileLoader loader{engine, OFFROAD_ASSETS_DIR};

  void SetUp() override {
    TypeRegistry& r = engine.registry();
    register_ui_components(r);
    register_render_components(r);
    register_physics_components(r);
    register_vehicle_components(r);
    register_input_components(r);
    register_audio_components(r);
    register_camera_components(r);
    register_ads_components(r);
    register_analytics_components(r);
    register_drive_components(r);
    register_rewards_settings_components(r);  // the pause dialog's settings and sound manager
  }

  // A scene with what the dialogs refer to outside themselves, then the templates.
  bool build(Scene& scene, std::string& error) {
    // The first three entries are the targets for references that leave the dialog template.
    // Without them, fields such as Missionhandler, GameControls and PauseBtn would have nothing in
    // the scene to point at.
    nlohmann::json objects = nlohmann::json::array({
        {{"name", "MissionController"}, {"components", {{{"type", "MissionController"}}}}},
        {{"name", "VehicleControlsCanvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {{{"name", "GameControls"}}}}},
        {{"name", "HUD"}, {"children", {{{"name", "PauseBtn"}}}}},
        {{"template", "DriveDialogs"}, {"name", "DriveDialogs"}},
    });
    for (const char* name : kCourseTemplates) objects.push_back({{"template", name}, {"name", name}});
    // The result goes back through the scene callback: false fails the load, with the reason left
    // in the error string.
    return loader.build_scene(scene, {{"objects", objects}}, "templates", error);
  }
};

TEST_F(DriveTemplatesTest, DialogsAndCourseTemplatesLoadAndWireTheLevelFlow) {
  std::string error;
  // Nothing is built here. The lambda keeps a pointer to the fixture, which has to outlive any
  // load of this scene.
  engine.scenes().register_scene("Templates", [this](Scene& scene, std::string& e) { return build(scene, e); });
  ASSERT_TRUE(engine.scenes().load_scene_now("Templates")) << error;
  // Gives the components their first frame before the instances are read. It is also short enough,
  // at 1/60 s, to leave the 1.5 s hiding of the dummy still ahead.
  engine.run_frames(1);

  GameManager* manager = GameManager::instance.get();
  GameDialogs* dialogs = GameDialogs::instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(dialogs, nullptr);
  // Taking addresses lets one loop test the handles in place without copying them. Each one must
  // have been resolved to a live object by the loader.
  for (const auto* field : {&manager->Success_store, &manager->Fail_store, &manager->TimeUp_store, &manager->Quality_loading,
                            &manager->QualityLoading1, &manager->Video_Loading, &manager->Cong_Panel, &manager->dummy,
                            &manager->ControlsPanel, &manager->GameControls, &manager->Missionhandler})
    EXPECT_TRUE(*field);
  EXPECT_TRUE(manager->GameBonus && manager->TimeBonus && manager->TotalBonus);
  EXPECT_TRUE(manager->jashanSound && manager->EngineOnSound);
  EXPECT_TRUE(dialogs->pausedPanel && dialogs->RateUsPanel && dialogs->panel && dialogs->PauseBtn && dialogs->mobileControls);
  // Both singletons must hold the same object, so that showing or hiding the success panel through
  // one is seen by the other.
  EXPECT_EQ(dialogs->successPanel, manager->Success_store);
  EXPECT_FALSE(manager->Success_store->active_self());
  EXPECT_TRUE(manager->dummy->active_self());  // hidden 1.5 s after creation

  GameObject* success = manager->Success_store.get();
  auto* offer = success->get_component<LevelComplete>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Panels.size(), 2u);
  // The names and the pictures must stay equal in number. The finish celebrations below are held
  // to the same nine cars, so adding a car means changing all three lists.
  EXPECT_EQ(offer->createdCarsNames.size(), 9u);
  EXPECT_EQ(offer->CarImages.size(), 9u);
  EXPECT_TRUE(offer->CarImageHolder && offer->Level7CompleteReward && offer->video_loading && offer->notavalible);

  for (const char* scene : {"FinishCelebration_StuntMode", "FinishCelebration_Offroad"}) {
    GameObject* root = engine.find_by_path(scene);
    ASSERT_NE(root, nullptr) << scene;
    auto* finish = root->get_component<FinishConfetti>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->Cars.size(), 9u) << scene;
    // Only a minimum is required here, so a celebration may gain further victory objects without
    // breaking the test, unlike the exact count of cars.
    EXPECT_GE(finish->VictoryObjects.size(), 2u);
    EXPECT_TRUE(finish->FocusPoint && finish->LevelUp);
  }
  auto* deep = engine.find_by_path("DrowningZone")->get_component<CarDrowning>();
  ASSERT_NE(deep, nullptr);
  // The zone and its meter come from different templates. The full path proves that the reference
  // crossed from the course object into the dialog canvas, and that it landed on the fill image
  // and not on its parent.
  EXPECT_EQ(deep->DrowningSlider->path(), "DriveDialogs/DrowningMeter/Fill");
  EXPECT_EQ(engine.find_by_path("Coin")->tag(), "Coin");
  EXPECT_EQ(engine.find_by_path("MudArea")->tag(), "Mud");
  // Here and on the ramp the tag belongs to a child and not to the template's root, so code that
  // compares tags has to look at the part that was touched.
  EXPECT_EQ(engine.find_by_path("FinishCollider/Bar")->tag(), "FinishCollider");
  EXPECT_EQ(engine.find_by_path("Ramp/Lip")->tag(), "Ramp");
}

}  // namespace
}  // namespace offroad
