// offroad: the game's executable. Plays in a window, or headless for automation and tests,
// and carries the developer subcommands (prefs, config, analytics).
#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "app/ads_command.h"
#include "app/analytics_command.h"
#include "app/app_info.h"
#include "app/automation/game_app_script.h"
#include "app/game_app.h"
#include "app/config_command.h"
#include "app/level_check_command.h"
#include "app/paths_command.h"
#include "app/prefs_command.h"
#include "app/window_run.h"
#include "platform/core/paths.h"

// The function try block lets the handler at the end catch DataFolderInUse from anything main
// calls, game construction included, and turn it into a message and exit code 1. The first
// matching mode wins: a subcommand, then --script, then --demo, then the window, then a headless
// run.
int main(int argc, char** argv) try {
  using namespace offroad;
  CLI::App cli{"offroad: an off-road driving game"};
  cli.set_version_flag("--version", fmt::format("offroad {} (commit {})", application_version(), application_commit()));

  bool headless = false;
  bool window = false;
  bool realtime = false;
  bool demo = false;
  // Stays negative unless --frames is given, since the range check below admits nothing under 0;
  // run_window takes a negative count as no limit.
  int frames = -1;
  std::string scene;
  std::string data_dir;
  std::string assets_dir;
  std::string script;
  std::vector<std::string> settings;
  std::string screenshot;
  bool skip_splash = false;
  cli.add_flag("--headless", headless, "Run without a window, renderer or sound (tests, automation)");
  cli.add_flag("--window", window, "Open the game window even when no display is detected (with --script: a script that takes screenshots)");
  cli.add_flag("--realtime", realtime, "Headless: pace frames to the wall clock instead of running as fast as possible");
  cli.add_flag("--demo", demo, "Headless: watch the autopilot drive an off-road level to its finish, then exit");
  cli.add_option("--frames", frames, "Headless: stop after this many 1/60 s frames")->check(CLI::Range(0, 2147483647));
  cli.add_option("--scene", scene, "Start on this scene instead of the first one");
  cli.add_option("--data-dir", data_dir, "Folder for saved progress and logs (default: $XDG_DATA_HOME/offroad)");
  cli.add_option("--assets", assets_dir, "Folder of the shipped data (default: found from the executable's place)");
  cli.add_option("--script", script, kScriptOptionHelp);
  cli.add_option("--set", settings, "Override a setting: --set key=value (repeatable)");
  cli.add_flag("--skip-splash", skip_splash, "Developers: open the menu as soon as consent is known, without the splash images");
  cli.add_option("--screenshot", screenshot, "Window: write a PNG of the last frame (with --frames) and exit");

  // The prefs and paths subcommands keep a reference to this variable, and their callbacks write
  // it while the command line is parsed, so it has to be declared before both steps.
  int exit_code = 0;
  add_prefs_command(cli, exit_code);
  add_config_command(cli, exit_code);
  add_analytics_command(cli, exit_code);
  add_ads_command(cli, exit_code);
  add_levelcheck_command(cli, exit_code);
  add_paths_command(cli, exit_code);

  // The macro returns from main by itself on a parse error and for --help or --version.
  CLI11_PARSE(cli, argc, argv);
  // By now the chosen subcommand has already run inside the parse, so only its status is left to
  // return and no game is set up.
  if (!cli.get_subcommands().empty()) return exit_code;

  GameAppOptions options;
  // Empty strings leave the optionals unset, so the value_or fallbacks further on still choose the
  // default folders.
  if (!data_dir.empty()) options.data_dir = data_dir;
  if (!assets_dir.empty()) options.assets_dir = assets_dir;
  options.settings_overrides = settings;
  if (skip_splash) options.settings_overrides.push_back("splash.skip=true");

  if (!script.empty()) return window ? run_window_script(options, script, scene) : run_automation_script(options, script, scene);
  if (demo) {
    // The demo drives a level by itself; it plays in a folder of its own so that a
    // player's saved progress is never touched.
    if (data_dir.empty()) {
      // Only this temporary folder is wiped. A folder named with --data-dir is used as it is, and
      // the error code overload keeps a failed removal from throwing.
      options.data_dir = std::filesystem::temp_directory_path() / "offroad-demo";
      std::error_code ec;
      std::filesystem::remove_all(*options.data_dir, ec);  // every demo starts fresh
    }
    std::filesystem::path demo_script = options.assets_dir.value_or(default_shipped_data_dir()) / "demo" / "demo.script";
    return run_automation_script(options, demo_script, scene);
  }

  // Being set is enough, even to an empty string: only the pointer is tested.
  bool has_display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // --window beats --headless when both are given, and without either a machine with no display
  // falls through to the headless run.
  if (window || (!headless && has_display)) return run_window(options, scene, frames, screenshot);

  options.headless = true;
  GameApp game(options);
  if (!game.load_first_scene(scene)) return 1;
  game.run_headless(frames, realtime);
  log(fmt::format("offroad {}: ran {} frames on scene '{}'", application_version(), game.engine().time().frame_count,
                  game.engine().scenes().active_scene() ? game.engine().scenes().active_scene()->name() : "-"));
  game.shutdown();
  return exit_code;
}
catch (const offroad::DataFolderInUse& e) {
  // One game per data folder: a second run says so and stops (see DataFolderLock).
  fmt::print(stderr, "offroad: {}; close it first\n", e.what());
  return 1;
}
