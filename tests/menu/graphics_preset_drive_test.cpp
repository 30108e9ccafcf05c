// A drive after choosing a graphics level in the menu's settings is drawn with that
// preset (the pictures are kept in the test's data folder while it runs).
#include "menu/MainMenuHandler.h"
#include "platform/render/picture_stats.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "rewards_fixture.h"

namespace offroad::test {
namespace {

TEST(GraphicsPresetDrive, TheDriveIsDrawnWithTheLevelChosenInTheMenu) {
  std::string why;
  auto window = Window::open_offscreen(960, 540, &why);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here (" << why << ")";
  for (auto [button, level] : {std::pair{"Low", 0}, std::pair{"High", 2}}) {
    SCOPED_TRACE(button);
    reset_rewards_statics();
    TempDir dir;
    LogCapture log;
    log.set_forward(false);
    GameAppOptions options;
    options.data_dir = dir.path();
    options.quiet_console = true;
    options.headless = false;
    options.window = window.get();
    GameApp app(options);
    ScriptDriver play(app.engine(), game_app_script_hooks(app), &log);
    ASSERT_TRUE(play.load_scene("MainMenu"));
    play.frames(2);
    ASSERT_TRUE(play.click("Canvas/Mainmenu/Settings"));
    play.frames(1);
    ASSERT_TRUE(play.click(std::string("Canvas/Settings/Card/Graphics/Buttons/") + button));
    ASSERT_TRUE(play.click("Canvas/Settings/Card/Close"));
    // What the level button does: confirm the vehicle (the chosen graphics apply), then drive.
    ASSERT_TRUE(play.call("", "MainMenuHandler.SelectCar"));
    for (auto [key, value] : {std::pair{"SelectedModeIndex", 2}, {"SelectedLevelIndex1", 0}, {"ControlSelected", 1}})
      app.prefs().set_int(key, value);
    ASSERT_TRUE(play.load_scene("Offroad"));
    play.wait(2);
    Renderer* renderer = app.engine().services().get<Renderer>();
    EXPECT_EQ(renderer->quality_settings().level(), level);
    auto picture = renderer->render_to_image(960, 540, &why);
    ASSERT_TRUE(picture) << why;
    EXPECT_GT(fraction_of(*picture, {0, 0, 1, 1}, is_greenish()), 0.1f) << "the hills are drawn";
    EXPECT_TRUE(renderer->screenshot(dir.path() / (std::string("drive-") + button + ".png")));
    MainMenuHandler::instance = nullptr;
  }
}

}  // namespace
}  // namespace offroad::test
