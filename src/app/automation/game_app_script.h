#pragma once
// `offroad --headless --script FILE`: runs an automation script on the whole game.
#include <filesystem>
#include <string>

#include "app/automation/script_driver.h"

namespace offroad {

class GameApp;
class LogCapture;
struct GameAppOptions;

// The hooks that reach the game's services: the renderer's screenshots, the analytics
// event store, the autopilot (found by type, see ScriptDriver), the data folder.
ScriptHooks game_app_script_hooks(GameApp& app);

// Runs the script on an app that is already set up. `log` as for ScriptDriver. Returns 0 when every step passed,
// 1 at the first failed step, 2 when the script is malformed or cannot be read (nothing
// ran). Failures are logged with the file and line.
int run_automation_script(GameApp& app, const std::filesystem::path& file, LogCapture* log = nullptr);

// Reads the script first, so that a malformed one fails before the game starts and a
// leading `data-dir DIR` decides the data folder the game opens; then sets up the app
// (headless), loads `first_scene` when one is given, and runs the rest of the script.
int run_automation_script(GameAppOptions options, const std::filesystem::path& file, const std::string& first_scene = {});

// The command-line options for the help text.
inline constexpr const char* kScriptOptionHelp =
    "Run an automation script (implies --headless) and exit: 0 when every step passed, 1 at the first failed "
    "step (its line and what was found are printed), 2 when the script is malformed or unreadable (nothing runs). "
    "See docs/automation.md";

}  // namespace offroad
