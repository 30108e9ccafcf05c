// The way into the game, measured on the real executable: from starting `offroad` to its
// first interactive main-menu frame with the splash skipped (a returning player who has
// agreed), headless and in an offscreen window; and the peak memory of a run that stays in
// the menu and walks its panels. Each repetition starts a fresh process; the time includes
// the process's exit (so it is an upper bound of the start).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  double seconds = 0;
  double peak_rss_megabytes = 0;
  int exit_code = -1;
};

ChildRun run_game(const std::vector<std::string>& args, bool offscreen_window) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
  env_strings.emplace_back("SDL_AUDIODRIVER=dummy");
  if (offscreen_window) env_strings.emplace_back("SDL_VIDEODRIVER=offscreen");
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings{OFFROAD_EXECUTABLE};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_rss_megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// A data folder where the player agreed earlier, and a script that ends on the first menu
// frame whose buttons answer (start has run).
fs::path prepare(const std::string& name, const std::string& extra_steps) {
  fs::path dir = fs::temp_directory_path() / ("offroad-bench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream script(dir / "run.script");
  script << "data-dir " << (dir / "data").string() << "\n"
         << "set-pref int GDPRConsentAd 1\n"
         << "load-scene Splash\n"
         << "wait-for-scene MainMenu 1\n"
         << "frames 1\n"
         << "expect-active Canvas/Mainmenu/Play\n"
         << extra_steps;
  return dir;
}

// Runs the game with `args` once an iteration and reports the median time and the peak
// memory; a run that fails ends the benchmark with `failure`.
void measure_runs(benchmark::State& state, const std::vector<std::string>& args, bool window, const char* failure) {
  std::vector<double> times;
  double peak = 0;
  for (auto _ : state) {
    ChildRun run = run_game(args, window);
    if (run.exit_code != 0) {
      state.SkipWithError(failure);
      break;
    }
    state.SetIterationTime(run.seconds);
    times.push_back(run.seconds);
    peak = std::max(peak, run.peak_rss_megabytes);
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1000;
  state.counters["peak_rss_MB"] = peak;
}

void StartToMenu(benchmark::State& state, bool window) {
  const fs::path dir = prepare(window ? "window" : "headless", "");
  std::vector<std::string> args{"--skip-splash", "--script", (dir / "run.script").string()};
  if (window) args.insert(args.begin(), "--window");
  measure_runs(state, args, window, "the game did not reach the menu");
  fs::remove_all(dir);
}

void BM_StartToInteractiveMenuHeadless(benchmark::State& state) { StartToMenu(state, false); }
void BM_StartToInteractiveMenuOffscreenWindow(benchmark::State& state) { StartToMenu(state, true); }

// Peak memory in the menu. Headless: the game's own memory through a walk of the panels
// (showroom, modes, environments, levels and back). Window: ten seconds of the menu as a
// player sees it, paced and presented frame by frame (a script run presents nothing, so the
// GL driver would keep every frame queued).
void MenuPeakMemory(benchmark::State& state, bool window) {
  const fs::path dir = prepare(window ? "memory-window" : "memory-headless",
                               "click Canvas/Mainmenu/Play\n"
                               "click Canvas/player_sel/Controls/Actions/Select\n"
                               "wait-for-active Canvas/Mod_sel 3.1\n"
                               "click Canvas/Mod_sel/Modes/Offroad\n"
                               "click Canvas/Environments/Env_sel/Environments/Green\n"
                               "wait-for-active Canvas/level_sel 5.1\n"
                               "click Canvas/level_sel/TopBar/Back\n"
                               "wait 3.1\n");
  std::vector<std::string> args{"--headless", "--skip-splash", "--script", (dir / "run.script").string()};
  if (window) {
    const std::string data = (dir / "data").string();
    run_game({"prefs", "--data-dir", data, "set", "int", "GDPRConsentAd", "1"}, false);
    args = {"--window", "--skip-splash", "--frames", "600", "--data-dir", data};
  }
  measure_runs(state, args, window, "the menu run failed");
  fs::remove_all(dir);
}

void BM_MenuPeakMemoryHeadless(benchmark::State& state) { MenuPeakMemory(state, false); }
void BM_MenuPeakMemoryOffscreenWindow(benchmark::State& state) { MenuPeakMemory(state, true); }

}  // namespace

BENCHMARK(BM_StartToInteractiveMenuHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToInteractiveMenuOffscreenWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuPeakMemoryHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MenuPeakMemoryOffscreenWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
