#pragma once
// A drive scene built in code for the level-flow tests: the level flow manager and the
// dialogs with every panel and overlay they show, the memory preference store, a scene
// build list with "MainMenu", "StuntMode" and "Offroad", and optionally a scripted ad
// facade that survives scene loads. Log lines are captured (analytics writes one per event).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/register_ads_components.h"
#include "ads/scripted_mediation_handler.h"
#include "camera/register_camera_components.h"
#include "drive/register_drive_components.h"
#include "drive/GameDialogs.h"
#include "drive/GameManager.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "progress/progress.h"

namespace offroad::test {

class LevelFlowTest : public ::testing::Test {
 protected:
  Engine engine;
  PrefsStore* prefs = nullptr;
  LogCapture log;
  ScriptedMediationHandler* ads = nullptr;
  int scene_builds = 0;

  // The objects of the scene loaded last.
  GameManager* manager = nullptr;
  GameDialogs* dialogs = nullptr;
  GameObject *success_store = nullptr, *fail_store = nullptr, *timeup_store = nullptr;
  GameObject *quality_loading = nullptr, *quality_loading1 = nullptr, *cong_panel = nullptr, *dummy = nullptr;
  GameObject *controls_panel = nullptr, *game_controls = nullptr, *pause_btn = nullptr, *paused_panel = nullptr;
  GameObject *panel = nullptr, *rate_panel = nullptr, *bg_music = nullptr;
  Text *game_bonus = nullptr, *time_bonus = nullptr, *total_bonus = nullptr;
  Canvas* mobile_controls = nullptr;

  void SetUp() override {
    reset_static_flags();
    log.set_forward(false);
    prefs = &engine.services().add(std::make_unique<PrefsStore>());
    register_ads_components(engine.registry());
    register_drive_components(engine.registry());  // the level flow's types too
    register_camera_components(engine.registry());
    engine.scenes().set_build_list({"Splash", "MainMenu", "StuntMode", "Offroad"});
    engine.scenes().register_scene("MainMenu", [](Scene& scene, std::string&) {
      scene.create_object("Menu");
      return true;
    });
    for (const char* name : {"StuntMode", "Offroad"})
      engine.scenes().register_scene(name, [this](Scene& scene, std::string&) {
        build_scene(scene);
        return true;
      });
  }
  void TearDown() override { reset_static_flags(); }

  // A facade in the persistent scene, found by the scene's components when they wake.
  void add_ads() {
    GameObject& holder = engine.create_object("AdsManager");
    ads = holder.add_component<ScriptedMediationHandler>();
    engine.dont_destroy_on_load(holder);
  }

  // Loads the drive scene of a mode (1 "StuntMode", 2 "Offroad") at a level index.
  void load_level(int mode, int level) {
    prefs->set_int(keys::SelectedModeIndex, mode);
    prefs->set_int(mode == 1 ? keys::SelectedLevelIndex : keys::SelectedLevelIndex1, level);
    Constants::SelectedMode = mode == 1 ? "M_Race" : "R_F_Race";
    ASSERT_TRUE(engine.scenes().load_scene_now(mode == 1 ? "StuntMode" : "Offroad"));
    engine.run_frames(1);  // starts
  }

  std::string active_scene() const {
    Scene* scene = const_cast<Engine&>(engine).scenes().active_scene();
    return scene ? scene->name() : std::string();
  }
  int lines_containing(std::string_view text) const {
    int n = 0;
    for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  float time_scale() const { return engine.time().time_scale; }
  // Frames of 1/60 s until `seconds` of real time have passed (game time follows the scale).
  void run(double seconds) { engine.run_seconds(seconds); }

  // Extra objects a test wants in the scene, built with it.
  std::function<void(Scene&)> extra;

 private:
  GameObject& panel_object(Scene& scene, const char* name, GameObject* parent, bool active = false) {
    GameObject& o = scene.create_object(name, parent);
    o.set_active(active);
    return o;
  }
  Text* text_object(Scene& scene, const char* name, GameObject* parent) {
    return scene.create_object(name, parent).add_component<Text>();
  }

  void build_scene(Scene& scene) {
    ++scene_builds;
    GameObject& controls = scene.create_object("MobileControls");
    mobile_controls = controls.add_component<Canvas>();
    game_controls = &panel_object(scene, "GameControls", &controls, true);
    GameObject& hud = scene.create_object("HUD");
    pause_btn = &panel_object(scene, "PauseBtn", &hud, true);
    bg_music = &scene.create_object("BG Music");

    GameObject& root = scene.create_object("DriveDialogs");
    root.add_component<Canvas>();
    dialogs = root.add_component<GameDialogs>();
    panel = &panel_object(scene, "Panel", &root);
    paused_panel = &panel_object(scene, "PausePanel", &root);
    success_store = &panel_object(scene, "SuccessPanel", &root);
    game_bonus = text_object(scene, "GameBonus", success_store);
    time_bonus = text_object(scene, "TimeBonus", success_store);
    total_bonus = text_object(scene, "TotalBonus", success_store);
    fail_store = &panel_object(scene, "FailPanel", &root);
    timeup_store = &panel_object(scene, "TimeUpPanel", &root);
    rate_panel = &panel_object(scene, "RateUsPanel", &root);
    controls_panel = &panel_object(scene, "ControlsPanel", &root);
    cong_panel = &panel_object(scene, "CongPanel", &root);
    quality_loading = &panel_object(scene, "QualityLoading", &root);
    quality_loading1 = &panel_object(scene, "QualityLoading1", &root);
    dummy = &panel_object(scene, "Dummy", &root, true);

    dialogs->successPanel = success_store;
    dialogs->failedPanel = fail_store;
    dialogs->TimeUpPanel = timeup_store;
    dialogs->pausedPanel = paused_panel;
    dialogs->RateUsPanel = rate_panel;
    dialogs->GameControls = game_controls;
    dialogs->PauseBtn = pause_btn;
    dialogs->mobileControls = mobile_controls;
    dialogs->panel = panel;

    GameObject& holder = scene.create_object("GameManager", &root);
    manager = holder.add_component<GameManager>();
    manager->Success_store = success_store;
    manager->Fail_store = fail_store;
    manager->TimeUp_store = timeup_store;
    manager->Quality_loading = quality_loading;
    manager->QualityLoading1 = quality_loading1;
    manager->Cong_Panel = cong_panel;
    manager->GameControls = game_controls;
    manager->GameBonus = game_bonus;
    manager->TimeBonus = time_bonus;
    manager->TotalBonus = total_bonus;
    manager->dummy = dummy;
    manager->ControlsPanel = controls_panel;
    if (extra) extra(scene);
  }
};

}  // namespace offroad::test
