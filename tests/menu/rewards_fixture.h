/*
 * Builds a small "Rewards" scene, holding a canvas with the daily reward and settings templates
 * and a sound manager, and offers helpers to drive it. The constructor clears the statics, creates
 * the app and its script driver, registers the scene builder and sets the clock, but no panel
 * exists until open() loads the scene. Saved progress, the ad facade and the two active flags are
 * therefore set before open(). The click and clock helpers each run one frame afterwards, so that
 * checks see the panel's reaction.
 */
#pragma once
// The daily reward and settings panels as the main menu places them, in a game on the
// shipped templates with a fresh data folder, a wall clock set by the test and, when asked,
// a scripted ad facade.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/scripted_mediation_handler.h"
#include "app/automation/game_app_script.h"
#include "app/automation/script_driver.h"
#include "app/game_app.h"
#include "menu/IntegrationDailyRewards.h"
#include "menu/FreeCoins.h"
#include "menu/Settings.h"
#include "menu/SoundsManager.h"
#include "platform/calendar/daily_reward_calendar.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"

namespace offroad::test {

// These statics outlast a single GameApp, so one test's objects could be met by the next. Call it
// before an app is built and again once it is gone.
inline void reset_rewards_statics() {
  SoundsManager::_instance = nullptr;
  menu::Settings::instance = nullptr;
  IntegrationDailyRewards::instance = nullptr;
  FreeCoins::Instance = nullptr;
  MediationHandler::reset_status_slots();
}

class RewardsTest : public ::testing::Test {
 protected:
  static constexpr const char* kStart = "2026-03-01T09:00:00Z";

  RewardsTest() {
    reset_rewards_statics();
    log.set_forward(false);
    GameAppOptions options;
    options.data_dir = dir.path();
    options.quiet_console = true;
    app = std::make_unique<GameApp>(options);
    play = std::make_unique<ScriptDriver>(app->engine(), game_app_script_hooks(*app), &log);
    // The builder reads daily_active and settings_active each time the scene loads, not when it is
    // registered, so a test can still change them after construction.
    engine().scenes().register_scene("Rewards", [this](Scene& scene, std::string& error) {
      nlohmann::json doc = {{"objects",
                             {{{"name", "Canvas"},
                               {"components", {{{"type", "Canvas"}}}},
                               {"children",
                                {{{"template", "MenuDailyReward"}, {"name", "Daly_Reward"}, {"active", daily_active}},
                                 {{"template", "MenuSettings"}, {"name", "Settings"}, {"active", settings_active}}}}},
                              {{"template", "SoundsManager"}, {"name", "SoundsManager"}}}}};
      return engine().services().get<SceneFileLoader>()->build_scene(scene, doc, "rewards test", error);
    });
    EXPECT_TRUE(play->set_clock(kStart));
  }
  ~RewardsTest() override {
    // The driver works on the app's engine and goes first; the statics are cleared last, when
    // nothing in the app can set them again.
    play.reset();
    app.reset();
    reset_rewards_statics();
  }

  void open() {
    StepResult r = play->load_scene("Rewards");
    // A failed assertion leaves only this helper, and the test itself carries on. The same holds
    // for click().
    ASSERT_TRUE(r) << r.message;
    play->frames(1);
  }
  ScriptedMediationHandler& add_ad_facade() {
    GameObject& o = engine().create_object("TestAds");
    engine().dont_destroy_on_load(o);
    return *o.add_component<ScriptedMediationHandler>();
  }

  Engine& engine() { return app->engine(); }
  PrefsStore& prefs() { return app->prefs(); }
  GameObject* at(const std::string& path) { return engine().find_by_path(path); }
  bool active(const std::string& path) {
    GameObject* o = at(path);
    return o && o->active_in_hierarchy();
  }
  std::string text(const std::string& path) {
    GameObject* o = at(path);
    // The label may sit on a child, as with a button's caption. When there is none, the returned
    // marker names the path, so a failed comparison shows what was missing.
    Text* t = o ? o->get_component_in_children<Text>(true) : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  void click(const std::string& path) {
    StepResult r = play->click(path);
    ASSERT_TRUE(r) << path << ": " << r.message;
    play->frames(1);
  }
  // Needs a successful open() first: the panel is dereferenced without a check.
  DailyRewardCalendar& calendar() { return *at("Canvas/Daly_Reward")->get_component<DailyRewardCalendar>(); }
  int coins() { return prefs().get_int("Currency"); }
  void advance(double seconds) {
    play->advance_clock(seconds);
    play->frames(1);
  }

  TempDir dir;
  LogCapture log;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<ScriptDriver> play;
  bool daily_active = true;
  bool settings_active = false;
};

}  // namespace offroad::test
