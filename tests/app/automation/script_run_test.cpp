/*
 * Plays automation scripts against a small demo world and checks what they did. Script text is
 * parsed against the world's type registry and then run step by step on a driver bound to the same
 * engine, while other tests call the driver directly to pin down single commands. Outcomes are
 * read from the run result, the stored prefs, the log and the driver's frame count. GoogleTest
 * builds a new fixture for each fixture test, so scenes and frame counts start over. Failure
 * messages are compared word for word, so rewording one in the driver breaks tests here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/automation/script_runner.h"
#include "demo_scene.h"

namespace offroad::test {
namespace {

class ScriptRun : public ::testing::Test {
 protected:
  // EXPECT_TRUE records a parse error without returning, so run_script is still called with
  // whatever script the parser gave back.
  ScriptRunResult run(const std::string& text) {
    ScriptParseOptions options;
    options.registry = &world.engine.registry();
    auto parsed = parse_script(text, options);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors[0].to_string());
    return run_script(driver, parsed.script);
  }
  PrefsStore& prefs() { return *world.engine.services().get<PrefsStore>(); }

  // Must stay above driver: members are built in declaration order, and the driver's initialiser
  // needs a living engine. Destruction runs the other way, so the driver goes first.
  DemoWorld world;
  ScriptDriver driver{world.engine};
};

TEST_F(ScriptRun, ClicksThroughTwoPanelsAndChecksTextsAndPrefs) {
  auto r = run(R"(# the demo menu, start to end
set-pref int DemoLevel 0
load-scene Demo
expect-scene Demo
expect-text Canvas/Main/Title "Main Menu"
expect-inactive Canvas/Levels
click Canvas/Main/Play
expect-inactive Canvas/Main
expect-active Canvas/Levels
expect-text Canvas/Levels/Title "Pick a level"
click Canvas/Levels/Level2
expect-pref DemoLevel 2
expect-text DemoMenu.Title "Level 2"
call DemoMenu.SelectLevel 1
expect-pref DemoLevel 1
click Canvas/Levels/Back
expect-active DemoMenu.Levels
wait-for-active Canvas/Main 1
expect-inactive Canvas/Levels
)");
  EXPECT_TRUE(r.ok) << r.message;
  // The text has 19 lines; the leading # line is not a step, which leaves 18.
  EXPECT_EQ(r.steps_run, 18);
  // The click on Level2 stored 2, then the direct call to SelectLevel stored 1, so the later write
  // is what remains.
  EXPECT_EQ(prefs().get_int("DemoLevel"), 1);
  EXPECT_NEAR(driver.frames_run(), 30, 1);  // Back takes half a second
}

TEST_F(ScriptRun, AFailedStepStopsWithItsLineAndWhatWasFound) {
  auto r = run(
      "load-scene Demo\n"
      "click Canvas/Main/Play\n"
      "click Canvas/Levels/Back\n"
      "wait 1\n"
      "click Canvas/Levels/Level2\n"  // the levels panel is gone again
      "set-pref int Never 1\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failed_line, 5);
  EXPECT_EQ(r.message, "line 5: click Canvas/Levels/Level2: object is inactive");
  EXPECT_FALSE(prefs().has_key("Never"));
  EXPECT_FALSE(prefs().has_key("DemoLevel"));  // the inactive button did nothing
}

// Play opens the levels panel first, so Level3 is active and the refusal comes from its locked
// state, not from a hidden parent.
TEST_F(ScriptRun, ALockedButtonFailsAndDoesNothing) {
  auto r = run("load-scene Demo\nclick Canvas/Main/Play\nclick Canvas/Levels/Level3\n");
  EXPECT_EQ(r.message, "line 3: click Canvas/Levels/Level3: object is not interactable");
  EXPECT_FALSE(prefs().has_key("DemoLevel"));
}

TEST_F(ScriptRun, AMalformedFileRunsNothing) {
  auto file = std::filesystem::temp_directory_path() / ("offroad_script_" + std::to_string(::getpid()) + ".txt");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the runner reads it.
  std::ofstream(file) << "set-pref int Touched 1\nload-scene Demo\nfrmes 3\n";
  LogCapture log;
  log.set_forward(false);
  EXPECT_EQ(run_script_file(driver, file), kScriptMalformed);
  EXPECT_TRUE(log.contains(file.string() + ": line 3: unknown command 'frmes'"));
  EXPECT_FALSE(prefs().has_key("Touched"));
  EXPECT_EQ(world.engine.scenes().active_scene(), nullptr);
  // Opening without an append flag truncates, so the same path now holds a script that parses but
  // fails on its second step: 1 is stored, 2 is expected.
  std::ofstream(file) << "set-pref int Touched 1\nexpect-pref Touched 2\n";
  EXPECT_EQ(run_script_file(driver, file), kScriptStepFailed);
  EXPECT_TRUE(log.contains(": line 2: expect-pref Touched 2: Touched is the int 1"));
  std::filesystem::remove(file);
  EXPECT_EQ(run_script_file(driver, file), kScriptMalformed);
  EXPECT_TRUE(log.contains("the script cannot be read"));
}

TEST_F(ScriptRun, PrefsCompareByTheirStoredType) {
  prefs().set_int("Coins", 150);
  prefs().set_float("Volume", 0.3f);
  prefs().set_string("Name", "V8");
  EXPECT_TRUE(driver.expect_pref("Coins", "150"));
  EXPECT_EQ(driver.expect_pref("Coins", "151").message, "Coins is the int 150");
  // An int pref accepts only integer text: 150.0 is refused although it is the same number.
  EXPECT_EQ(driver.expect_pref("Coins", "150.0").message, "Coins is the int 150");
  // 0.3f widened to double is about 0.30000001, so comparing it with the double 0.3 for exact
  // equality would fail.
  EXPECT_TRUE(driver.expect_pref("Volume", "0.3"));
  EXPECT_TRUE(driver.expect_pref("Name", "V8"));
  EXPECT_EQ(driver.expect_pref("Missing", "1").message, "Missing is not set");
  EXPECT_EQ(driver.wait_for_pref("Coins", "200", 0.1).message, "still Coins is the int 150 after 0.1 s");
  // Waiting 0.1 s is 6 frames at 60 a second. The total is exactly 6, so the plain expect_pref
  // calls ran none.
  EXPECT_EQ(driver.frames_run(), 6);
}

TEST_F(ScriptRun, PathsReachObjectsThroughComponentFields) {
  ASSERT_TRUE(driver.load_scene("Demo"));
  EXPECT_TRUE(driver.expect_inactive("DemoMenu.Levels"));
  EXPECT_EQ(driver.expect_active("DemoMenu.Nothing").message, "DemoMenu has no field Nothing");
  // The title's own flag is not the cause, so the message names the parent that is switched off.
  EXPECT_EQ(driver.expect_active("Canvas/Levels/Title").message, "object is inactive (its parent Canvas/Levels is)");
  EXPECT_EQ(driver.click("Canvas/Nope").message, "no object at Canvas/Nope");
  EXPECT_EQ(driver.call("", "DemoMenu.Fly").message, "DemoMenu has no operation Fly");
  // DemoMenu exists in this scene, but a path given with the call limits the search to that
  // object.
  EXPECT_EQ(driver.call("Canvas", "DemoMenu.Back").message, "Canvas has no DemoMenu");
  EXPECT_TRUE(driver.call("Canvas/Main", "GameObject.set_active", "false"));
  EXPECT_TRUE(driver.expect_inactive("Canvas/Main"));
  // The levels panel is hidden here, yet its text is still read and compared; expect_text does not
  // require an active object.
  EXPECT_EQ(driver.expect_text("Canvas/Levels/Title", "Level 9").message, "text is \"Pick a level\"");
}

TEST_F(ScriptRun, HoldingAndReleasingByScript) {
  ASSERT_TRUE(driver.load_scene("Demo"));
  EXPECT_TRUE(driver.press("Canvas/Main/Play"));
  EXPECT_EQ(driver.press("Canvas/Main/Play").message, "object is already pressed");
  EXPECT_TRUE(driver.release("Canvas/Main/Play"));  // a press and a release on it: a click
  EXPECT_TRUE(driver.expect_active("Canvas/Levels"));
  EXPECT_EQ(driver.release("Canvas/Levels/Level1").message, "object is not pressed");
}

TEST_F(ScriptRun, KeysLogsAndServicesThisRunLacks) {
  ASSERT_TRUE(driver.load_scene("Empty"));
  EXPECT_TRUE(driver.key_down("Escape"));
  // Input takes a frame to report the key as newly down, so the check comes after one frame.
  ASSERT_TRUE(driver.frames(1));
  EXPECT_TRUE(world.engine.services().get<Input>()->get_key_down("Escape"));
  log("GG >> engine ready");
  EXPECT_TRUE(driver.expect_log("GG >> engine ready"));
  EXPECT_FALSE(driver.expect_log("never said"));
  // No Autopilot type is registered here, which gives a different message from a registered type
  // with no instance in the scene.
  EXPECT_EQ(driver.autopilot(true).message, "this build has no autopilot");
  EXPECT_EQ(driver.expect_event("game", "Play_btn").message, "no analytics services in this run");
  EXPECT_EQ(driver.screenshot("x.png").message, "screenshots need a renderer, and this run has none");
  EXPECT_EQ(driver.load_scene("Nowhere").ok, false);
  // The failed load of Nowhere must leave the earlier scene active.
  EXPECT_TRUE(driver.expect_scene("Empty"));
  EXPECT_EQ(driver.expect_scene("Demo").message, "the active scene is 'Empty'");
}

struct Autopilot : Component {
  bool on = false;
  void SetEnabled(bool enabled) { on = enabled; }
};

TEST_F(ScriptRun, AutopilotIsFoundByTypeOrHook) {
  world.engine.registry().add<Autopilot>("Autopilot").operation("SetEnabled", &Autopilot::SetEnabled);
  ASSERT_TRUE(driver.load_scene("Empty"));
  EXPECT_EQ(driver.autopilot(true).message, "no Autopilot in the loaded scenes (it drives a player vehicle in a drive scene)");
  auto* pilot = world.engine.create_object("Car").add_component<Autopilot>();
  EXPECT_TRUE(run("autopilot on\n").ok);
  EXPECT_TRUE(pilot->on);
  bool hooked = false;
  // The hook captures a local by reference, so it may only be called while this test body is
  // running.
  driver.hooks().autopilot = [&](bool on) {
    hooked = on;
    return std::string();
  };
  EXPECT_TRUE(driver.autopilot(true));
  EXPECT_TRUE(hooked);
}

TEST_F(ScriptRun, DataDirMovesThePreferences) {
  auto dir = std::filesystem::temp_directory_path() / ("offroad_data_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // data-dir comes before set-pref so that the value lands in the new folder's store.
  ASSERT_TRUE(run("data-dir " + dir.string() + "\nset-pref string Player Ann\n").ok);
  EXPECT_EQ(world.engine.app().persistent_data_path, dir);
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  {
    // A second store on the folder must read Ann from there; the inner scope closes it before the
    // folder is deleted.
    PrefsStore reopened(dir);
    EXPECT_EQ(reopened.get_string("Player"), "Ann");
  }
  world.engine.services().add(std::make_unique<PrefsStore>());  // let go of the folder
  std::filesystem::remove_all(dir);
}

TEST(WaitFrames, SecondsRoundUpToWholeFrames) {
  EXPECT_EQ(frames_for_seconds(0), 0);
  EXPECT_EQ(frames_for_seconds(1), 60);
  EXPECT_EQ(frames_for_seconds(0.5), 30);
  // 0.01 s x 60 is 0.6 of a frame, which rounds up to 1, while exact products such as 0.5 x 60 =
  // 30 gain no extra frame. Negative times give 0.
  EXPECT_EQ(frames_for_seconds(0.01), 1);
  EXPECT_EQ(frames_for_seconds(-3), 0);
}

}  // namespace
}  // namespace offroad::test
