#pragma once
// The game as a player meets it: a GameApp on the shipped scenes with a fresh data folder,
// a script driver to click through it, and optionally a scripted ad facade that survives
// scene loads (as the ad manager does). Static flags start fresh for every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/scripted_mediation_handler.h"
#include "analytics/analytics_bootstrap.h"
#include "analytics/custom_analytics.h"
#include "app/automation/game_app_script.h"
#include "app/automation/script_driver.h"
#include "app/game_app.h"
#include "diagnostics/MyLog.h"
#include "menu/MainMenuHandler.h"
#include "menu/StartImagecontroller.h"
#include "platform/prefs/prefs_store.h"
#include "progress/progress.h"
#include "support/temp_dir.h"

namespace offroad::test {

inline void reset_run_statics() {
  reset_static_flags();
  StartImagecontroller::reset();
  AnalyticsBootstrap::reset();
  CustomAnalytics::reset();
  MediationHandler::reset_status_slots();
  MainMenuHandler::instance = nullptr;
}

class MenuTest : public ::testing::Test {
 protected:
  explicit MenuTest(std::vector<std::string> settings = {}) {
    reset_run_statics();
    log.set_forward(false);
    GameAppOptions options;
    options.data_dir = dir.path();
    options.quiet_console = true;
    options.settings_overrides = std::move(settings);
    app = std::make_unique<GameApp>(options);
    play = std::make_unique<ScriptDriver>(app->engine(), game_app_script_hooks(*app), &log);
  }
  ~MenuTest() override {
    play.reset();
    app.reset();
    MyLog::reset();
    reset_run_statics();
  }

  Engine& engine() { return app->engine(); }
  PrefsStore& prefs() { return app->prefs(); }
  GameObject* at(const std::string& path) { return engine().find_by_path(path); }
  bool active(const std::string& path) {
    GameObject* o = at(path);
    return o && o->active_in_hierarchy();
  }
  std::string scene() {
    Scene* s = engine().scenes().active_scene();
    return s ? s->name() : "";
  }
  MainMenuHandler& menu() { return *MainMenuHandler::Instance(engine()); }

  // A scripted ad facade on a long-lived object, found by the menu when it wakes.
  ScriptedMediationHandler& add_ad_facade() {
    GameObject& o = engine().create_object("TestAds");
    engine().dont_destroy_on_load(o);
    return *o.add_component<ScriptedMediationHandler>();
  }
  // Counts the loads of a drive scene instead of building it.
  int& count_loads_of(const std::string& scene_name) {
    auto count = std::make_shared<int>(0);
    engine().scenes().register_scene(scene_name, [count](Scene& s, std::string&) {
      ++*count;
      s.create_object("Drive");
      return true;
    });
    counters.push_back(count);
    return *count;
  }

  TempDir dir{"offroad-menu"};
  LogCapture log;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<ScriptDriver> play;
  std::vector<std::shared_ptr<int>> counters;
};

#define STEP(call)                    \
  do {                                \
    StepResult r_ = (call);           \
    ASSERT_TRUE(r_) << r_.message;    \
  } while (0)

}  // namespace offroad::test
