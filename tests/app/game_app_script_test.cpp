#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/automation/game_app_script.h"
#include "app/automation/script_runner.h"
#include "app/game_app.h"
#include "platform/input/register_input_components.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/text.h"

namespace offroad {
namespace {

namespace fs = std::filesystem;

// A stand-in for the menu's level selection: stores the level and names it in a label.
struct LevelPicker : Component {
  Handle<GameObject> Title;
  void SelectLevel(int level) {
    engine().services().get<PrefsStore>()->set_int("SelectedLevelIndex", level);
    if (GameObject* t = Title.get()) t->get_component<Text>()->text = "Level " + std::to_string(level);
  }
};

void register_test_types(TypeRegistry& registry) {
  if (!registry.find("Canvas")) register_ui_components(registry);
  if (!registry.find("ControlBinding")) register_input_components(registry);
  registry.add<LevelPicker>("LevelPicker").field("Title", &LevelPicker::Title).operation("SelectLevel", &LevelPicker::SelectLevel);
}

class GameAppScript : public ::testing::Test {
 protected:
  GameAppScript() {
    data_dir = fs::temp_directory_path() / ("offroad_app_script_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data_dir);
    setenv("OFFROAD_TEST_DATA_FOLDER", data_dir.string().c_str(), 1);
    options.assets_dir = fs::path(OFFROAD_APP_TEST_ASSETS);
    options.data_dir = data_dir;
    options.quiet_console = true;
  }
  ~GameAppScript() override { fs::remove_all(data_dir); }
  static fs::path script(const std::string& name) { return fs::path(OFFROAD_APP_TEST_ASSETS) / name; }

  fs::path data_dir;
  GameAppOptions options;
};

TEST_F(GameAppScript, RunsASceneFileThroughItsPanels) {
  LogCapture log;
  log.set_forward(false);
  {
    GameApp app(options);
    register_test_types(app.engine().registry());
    EXPECT_EQ(run_automation_script(app, script("ui_demo.script")), kScriptPassed) << (log.lines().empty() ? "" : log.lines().back());
  }
  PrefsStore stored(data_dir);  // what the run left on disk
  EXPECT_EQ(stored.get_int("SelectedLevelIndex"), 2);
}

// Two runs on one data folder would each keep the coins in memory and the last to write
// would win: the second run is refused, with a message naming the folder.
TEST_F(GameAppScript, ASecondGameOnTheSameDataFolderIsRefused) {
  {
    GameApp first(options);
    try {
      GameApp second(options);
      ADD_FAILURE() << "a second game started on " << data_dir;
    } catch (const DataFolderInUse& e) {
      EXPECT_NE(std::string(e.what()).find("is using the data folder " + data_dir.string()), std::string::npos)
          << e.what();
    }
    first.prefs().set_int("Currency", 150);
  }
  GameApp again(options);  // the first one has ended: the folder is free
  EXPECT_EQ(again.prefs().get_int("Currency"), 150);
}

// A settings.json in the player's folder nested 70,000 objects deep is ignored with a short
// note; the game still starts on the shipped settings.
TEST_F(GameAppScript, ADeeplyNestedPlayerSettingsFileDoesNotStopTheStart) {
  fs::create_directories(data_dir);
  {
    std::ofstream deep(data_dir / "settings.json");
    for (int i = 0; i < 70000; ++i) deep << "{\"a\": ";
    deep << "1" << std::string(70000, '}');
  }
  LogCapture log;
  log.set_forward(false);
  GameApp app(options);
  EXPECT_TRUE(log.contains("settings.json ignored: arrays and objects nested deeper than 200 levels at line 1"));
  for (const auto& line : log.lines()) EXPECT_LT(line.size(), 400u);
  app.engine().run_frames(2);
}

TEST_F(GameAppScript, ALockedButtonFailsTheRunAtItsLine) {
  LogCapture log;
  log.set_forward(false);
  GameApp app(options);
  register_test_types(app.engine().registry());
  EXPECT_EQ(run_automation_script(app, script("ui_demo_fails.script")), kScriptStepFailed);
  EXPECT_TRUE(log.contains("ui_demo_fails.script: line 4: click Canvas/Levels/Level3: object is not interactable"));
}

TEST_F(GameAppScript, AMalformedScriptStopsBeforeTheGameStarts) {
  LogCapture log;
  log.set_forward(false);
  EXPECT_EQ(run_automation_script(options, script("ui_demo_malformed.script")), kScriptMalformed);
  EXPECT_TRUE(log.contains("line 3: click is missing an argument (write: click PATH)"));
  EXPECT_TRUE(log.contains("line 4: wait: 'a-while' is not a number of seconds"));
  // An unknown operation is reported with the syntax errors, not after they are mended.
  EXPECT_TRUE(log.contains("line 5: call: ParticleSystem has no operation Explode"));
  EXPECT_FALSE(fs::exists(data_dir / "prefs.db"));  // nothing ran, not even the set-up

  // A folder given as the script is not an empty script that passes.
  log.clear();
  EXPECT_EQ(run_automation_script(options, fs::path(OFFROAD_APP_TEST_ASSETS)), kScriptMalformed);
  EXPECT_TRUE(log.contains("is a folder, not a script"));
}

TEST_F(GameAppScript, TheShippedEndToEndScriptsPass) {
  // Scripts under tests/e2e play the shipped scenes; each runs on a fresh game.
  options.assets_dir.reset();
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(OFFROAD_E2E_DIR)) {
    if (entry.path().extension() != ".script") continue;
    ++scripts;
    LogCapture log;
    log.set_forward(false);
    fs::remove_all(data_dir);
    EXPECT_EQ(run_automation_script(options, entry.path()), kScriptPassed)
        << entry.path() << ": " << (log.lines().empty() ? "" : log.lines().back());
  }
  EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace offroad
