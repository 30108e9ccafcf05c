/*
 * Plays levels with the autopilot in headless games and reports how much of each countdown was
 * used. The command turns its arguments into a list of mode and level pairs and hands them one at
 * a time to check_level, which builds a fresh GameApp on its own scratch folder, selects the level
 * through preferences, loads the scene and ticks it until success, time-out or a limit. The
 * results come back by value, so nothing of one game is needed by the next; the command formats
 * them, counts failures and levels outside the band, and derives the exit code.
 */
#include "app/level_check_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "app/drive_scene_support.h"
#include "app/game_app.h"
#include "camera/CustomCamera.h"
#include "drive/Autopilot.h"
#include "drive/GameManager.h"
#include "drive/ObjectiveHandler.h"
#include "drive/TimeController.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"

namespace offroad {

namespace {

// A private data folder per run: the check never touches the player's saved progress.
struct ScratchFolder {
  // The process id keeps simultaneous runs apart and the counter keeps apart the levels of one
  // run, which would otherwise share saved preferences.
  std::filesystem::path path;
  ScratchFolder() {
    static int counter = 0;
    path = std::filesystem::temp_directory_path() /
           fmt::format("offroad-levelcheck-{}-{}", static_cast<long>(::getpid()), counter++);
    std::filesystem::create_directories(path);
  }
  // The error_code overload reports a failed removal without throwing, which matters in a
  // destructor: an exception leaving it would end the process.
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

LevelCheckResult check_level(int mode, int level, const LevelCheckOptions& options) {
  LevelCheckResult result;
  result.mode = mode;
  result.level = level;
  // Declared before the app so that it is destroyed after it: GameApp flushes its preferences and
  // releases its data folder lock before the folder is removed.
  ScratchFolder scratch;
  GameAppOptions app_options;
  app_options.headless = true;
  app_options.data_dir = scratch.path;
  app_options.assets_dir = options.assets_dir;
  app_options.quiet_console = true;
  GameApp app(app_options);
  Engine& engine = app.engine();
  ensure_drive_scene_support(engine);

  // The level is chosen through preferences, as the scene takes no argument, so they must be
  // written before load_scene_now.
  PrefsStore& prefs = app.prefs();
  prefs.set_int(keys::SelectedModeIndex, mode);
  // Each mode keeps its level under its own key; whatever is neither 1 nor 2 is treated as the
  // night scene, here and in the scene name below.
  prefs.set_int(mode == 1 ? keys::SelectedLevelIndex : mode == 2 ? keys::SelectedLevelIndex1 : keys::SelectedLevelIndexNight, level);
  prefs.set_int(keys::SelectedEnvIndex, 0);
  prefs.set_int(keys::SelectedPlayerCarIndex, options.vehicle);
  prefs.set_int(keys::RewardedCarGiven, 0);
  prefs.set_int(keys::ControlSelected, 1);  // no first-time prompt: straight to driving
  prefs.set_int(keys::SwitchCN, 1);
  const char* scene = mode == 1 ? "StuntMode" : mode == 2 ? "Offroad" : "Offroad Drive Scene Night";
  {
    LogCapture capture;
    capture.set_forward(false);
    if (!engine.scenes().load_scene_now(scene)) {
      result.note = fmt::format("scene '{}' did not load: {}", scene, capture.lines().empty() ? "?" : capture.lines().back());
      return result;
    }
  }

  // The scene plays its opening first; the objects below are looked up only once it has run.
  engine.run_seconds(options.intro_seconds);
  GameManager* manager = GameManager::instance.get();
  ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
  TimeController* timer = TimeController::instance.get();
  Autopilot* pilot = engine.find_object_of_type<Autopilot>();
  if (!manager || !objectives || !timer || !pilot) {
    result.note = "the scene lacks the level flow, objectives, countdown or autopilot";
    return result;
  }
  if (const Level* data = objectives->current_level_data()) {
    result.name = data->Name;
    result.checkpoint_count = static_cast<int>(data->All.size());
  }
  // The remainder is used as an index into the countdown table, hence the range check. Out of
  // range, the countdown stays 0, the loop's limit becomes 20 seconds and countdown_share returns
  // 0 instead of dividing by zero.
  if (timer->remainder >= 0 && static_cast<size_t>(timer->remainder) < timer->timeToCompleteLevels.size())
    result.countdown = static_cast<float>(timer->timeToCompleteLevels[timer->remainder]);
  manager->StartEngine();
  pilot->SetEnabled(true);

  // Backstop for a level that neither finishes nor times out. It is compared with engine time,
  // which the intro has already advanced: a countdown of 60 gives a limit of 80, of which the
  // default intro has taken 5.5.
  const double limit = result.countdown + 20.0;
  int64_t frames = 0;
  CustomCamera* camera = engine.find_object_of_type<CustomCamera>();
  while (engine.time().time < limit) {
    engine.tick(1.0 / 60.0);
    if (!manager->success) {
      // Looked up again on each tick, so the count follows whichever vehicle is active at that
      // moment. Each tick with the engine running and no wheel down adds 1/60 s; 30 of them make
      // half a second.
      VehicleSceneManager* vehicles = VehicleSceneManager::find(engine);
      if (VehicleController* car = vehicles ? vehicles->active_player_vehicle() : nullptr)
        if (car->engine_running && car->grounded_wheel_count() == 0) result.airborne += 1.f / 60.f;
    }
    // The frame counter advances only when tracing is on; every 60th tick is one second of game
    // time. The lines go to stderr, apart from the result table on stdout.
    if (options.trace && ++frames % 60 == 0) {
      VehicleSceneManager* vehicles = VehicleSceneManager::find(engine);
      if (VehicleController* car = vehicles ? vehicles->active_player_vehicle() : nullptr) {
        const Vec3 p = car->transform().position();
        const GameObject* target = objectives->GetCurrentLevelAssociatedTargetObject();
        const Vec3 t = target ? target->transform().position() : Vec3(0);
        std::cerr << fmt::format("t={:6.1f} pos=({:7.1f},{:5.1f},{:7.1f}) v={:5.1f} m/s rpm={:5.0f} gear={} in=({:.2f},{:.2f},{:+.2f}) "
                                 "grounded={} cp={} target=({:.0f},{:.1f},{:.0f}) active={} trigger={} run={} euler=({:.0f},{:.0f},{:.0f}) camera_height={:.2f}\n",
                                 engine.time().time, p.x, p.y, p.z, car->forward_speed(), car->engine_rpm(), car->gear(),
                                 car->input.throttle.value(), car->input.brake.value(), car->input.steer.value(),
                                 car->grounded_wheel_count(), objectives->Progress, t.x, t.y, t.z,
                                 target && target->active_in_hierarchy(),
                                 target && target->get_component<Collider>() && target->get_component<Collider>()->in_world(),
                                 car->engine_running, car->transform().euler_angles().x, car->transform().euler_angles().y, car->transform().euler_angles().z,
                                 camera ? camera->TPSHeight : 0.f);
      }
    }
    // Success is tested before the time-out, so a finish on a tick where Timeup is also set is
    // reported as finished late, not as stuck at a checkpoint.
    if (manager->success) {
      result.completed = !timer->Timeup;
      if (!result.completed) result.note = "finished after the time ran out";
      break;
    }
    if (timer->Timeup) {
      result.note = fmt::format("time up at checkpoint {} of {}", objectives->Progress, result.checkpoint_count);
      break;
    }
  }
  if (!manager->success && !timer->Timeup) result.note = "neither finished nor timed out";
  // What is left on the timer is taken from the full countdown: 90 seconds with 48 left gives 42
  // used. A remainder below zero counts as 0, so the time used cannot exceed the countdown.
  result.used = result.countdown - std::max(0.f, timer->timeToCompleteLevel);
  result.checkpoints = objectives->Progress;
  result.bonus = prefs.get_int(keys::GamePlayBonus);
  // The GameApp destructor calls shutdown as well; that second call returns at once.
  app.shutdown();
  return result;
}

void add_levelcheck_command(CLI::App& app, int& exit_code) {
  // Mode 0 and level -1 stand for "not given" and select everything.
  struct Arguments {
    int mode = 0;
    int level = -1;
    LevelCheckOptions options;
    std::string assets;
    bool require_band = false;
  };
  // The options write into these fields when the command line is parsed, after this function has
  // returned, so the callback shares ownership to keep them alive.
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = app.add_subcommand("levelcheck", "Drive every level with the autopilot and report its time");
  command->add_option("--mode", arguments->mode, "1 (StuntMode), 2 (Offroad) or 3 (the night scene); all three when left out")
      ->check(CLI::IsMember({1, 2, 3}));
  command->add_option("--level", arguments->level, "Only this level index (0 to 20 in StuntMode, 0 to 19 in Offroad)")->check(CLI::Range(0, 20));
  command->add_option("--vehicle", arguments->options.vehicle, "Showroom index of the vehicle (levels 0-3 drive their own)");
  command->add_option("--assets", arguments->assets, "Folder of the shipped data");
  command->add_flag("--trace", arguments->options.trace, "Print the vehicle's state once a second to stderr");
  command->add_flag("--require-band", arguments->require_band,
                    "Exit 1 also when a completed level used less or more of its countdown than the 40-70 % aim");
  command->callback([arguments, &exit_code] {
    if (!arguments->assets.empty()) arguments->options.assets_dir = arguments->assets;
    std::vector<std::pair<int, int>> runs;
    // Without options this yields 21 + 20 + 1 = 42 runs. A level given without a mode runs in each
    // mode that has it: level 5 gives two runs, level 0 gives three.
    for (int mode : {1, 2, 3}) {
      if (arguments->mode != 0 && arguments->mode != mode) continue;
      const int levels = mode == 1 ? 21 : mode == 2 ? 20 : 1;  // the night scene has one course
      for (int level = 0; level < levels; ++level)
        if (arguments->level < 0 || arguments->level == level) runs.push_back({mode, level});
    }
    // The parser accepts 0 to 20 whatever the mode, so a pair such as mode 2 with level 20 gets
    // this far and matches nothing. It exits with 2, distinct from a failed level.
    if (runs.empty()) {
      std::cerr << fmt::format("levelcheck: there is no level {} (StuntMode has levels 0 to 20, Offroad 0 to 19, the night scene 0)\n",
                               arguments->level);
      exit_code = 2;
      return;
    }
    std::cout << fmt::format("{:<5} {:<6} {:<22} {:>9} {:>10} {:>6} {:>9} {:>12} {:>6}  {}\n", "mode", "level", "name", "time used",
                             "countdown", "share", "airborne", "checkpoints", "bonus", "result");
    int failed = 0;
    int outside_band = 0;
    std::vector<std::string> outside;  // "mode 2 level 7 (20 %, too easy)"
    for (auto [mode, level] : runs) {
      const LevelCheckResult r = check_level(mode, level, arguments->options);
      if (!r.completed) ++failed;
      std::string verdict = r.completed ? "completed" : "FAILED: " + r.note;
      // The band is judged for completed levels only, so a failure is not counted twice. Using 18
      // of 90 seconds is 20 % and too easy, 72 of 90 is 80 % and too tight; exactly 40 % or 70 %
      // is meant to pass.
      if (r.completed && !share_in_band(r)) {
        ++outside_band;
        const bool easy = countdown_share(r) < kLevelShareLow;
        verdict += fmt::format(" (OUTSIDE {:.0f}-{:.0f}%: {})", kLevelShareLow * 100, kLevelShareHigh * 100,
                               easy ? "too easy" : "too tight");
        outside.push_back(fmt::format("mode {} level {} ({:.0f}%, {})", r.mode, r.level, countdown_share(r) * 100,
                                      easy ? "too easy" : "too tight"));
      }
      std::cout << fmt::format("{:<5} {:<6} {:<22} {:>8.1f}s {:>9.0f}s {:>5.0f}% {:>8.1f}s {:>8}/{:<3} {:>6}  {}\n", r.mode, r.level,
                               r.name, r.used, r.countdown, countdown_share(r) * 100, r.airborne, r.checkpoints,
                               r.checkpoint_count, r.bonus, verdict)
                << std::flush;
    }
    std::cout << fmt::format("{} of {} levels completed in time; {} outside the {:.0f}-{:.0f}% share of the countdown\n",
                             runs.size() - failed, runs.size(), outside_band, kLevelShareLow * 100, kLevelShareHigh * 100);
    if (!outside.empty()) {
      std::cout << "outside the band:";
      for (size_t i = 0; i < outside.size(); ++i) std::cout << (i ? ", " : " ") << outside[i];
      std::cout << "\n";
    }
    // Levels outside the band are always printed, but they change the exit code only with
    // --require-band; a failed level gives 1 either way.
    exit_code = failed == 0 && (!arguments->require_band || outside_band == 0) ? 0 : 1;
  });
}

}  // namespace offroad
