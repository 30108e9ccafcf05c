// One frame of the "Offroad" drive scene while the vehicle drives: headless (game logic,
// physics, vehicle, camera, UI; null renderer and audio), and in a hidden 1280 x 720 window
// on the lowest quality preset, drawn with the vehicle models until the picture is done.
//
// Level 0 driven by the autopilot, from 2 s after the engine start; headless for 20 s of game
// time per repetition, windowed for 5 s. Reports the median, 99th-percentile and longest frame
// and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/drive_scene_support.h"
#include "app/game_app.h"
#include "drive/Autopilot.h"
#include "drive/GameManager.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "progress/pref_keys.h"

namespace offroad {
namespace {

double peak_rss_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct FrameTimes {
  std::vector<double> ms;
  void report(benchmark::State& state) {
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
      state.counters["median_frame_ms"] = ms[ms.size() / 2];
      state.counters["p99_frame_ms"] = ms[ms.size() * 99 / 100];
      state.counters["max_frame_ms"] = ms.back();
    }
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["peak_rss_MB"] = peak_rss_megabytes();
  }
};

// Level 0 of the off-road mode, under way: the intro played, the engine started and the
// autopilot driving for 2 s. Null when the scene does not load.
std::unique_ptr<GameApp> start_driving(const std::filesystem::path& folder, Window* window) {
  std::filesystem::remove_all(folder);
  GameAppOptions options;
  options.headless = window == nullptr;
  options.window = window;
  options.data_dir = folder;
  options.quiet_console = true;
  auto app = std::make_unique<GameApp>(options);
  Engine& engine = app->engine();
  ensure_drive_scene_support(engine);
  PrefsStore& prefs = app->prefs();
  prefs.set_int(keys::SelectedModeIndex, 2);
  prefs.set_int(keys::SelectedLevelIndex1, 0);
  prefs.set_int(keys::ControlSelected, 1);
  if (!engine.scenes().load_scene_now("Offroad")) return nullptr;
  engine.run_seconds(5.5);  // the intro
  if (GameManager* manager = GameManager::instance.get()) manager->StartEngine();
  if (Autopilot* pilot = engine.find_object_of_type<Autopilot>()) pilot->SetEnabled(true);
  engine.run_seconds(2.0);  // under way
  return app;
}

void BM_OffroadFrameWhileDriving(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("offroad-drive-bench-" + std::to_string(::getpid()));
  FrameTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = start_driving(folder, nullptr);
    if (!app) {
      state.SkipWithError("the Offroad scene did not load");
      return;
    }
    Engine& engine = app->engine();
    state.ResumeTiming();

    for (int frame = 0; frame < 1200; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      engine.tick(1.0 / 60.0);
      times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    state.PauseTiming();
    app.reset();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  times.report(state);
}
BENCHMARK(BM_OffroadFrameWhileDriving)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same drive drawn in a hidden window (SDL's offscreen driver without a display) on the
// lowest quality preset: each frame is the game's tick (the renderer draws in it) until the
// GPU is done, as a player's frame before the swap.
void BM_OffroadFrameWhileDrivingWindowLowestPreset(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the bench measures pictures, not sound
  std::string why;
  std::unique_ptr<Window> window = Window::open_offscreen(1280, 720, &why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  const auto folder = std::filesystem::temp_directory_path() / ("offroad-drive-window-bench-" + std::to_string(::getpid()));
  FrameTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = start_driving(folder, window.get());
    Renderer* renderer = app ? app->engine().services().get<Renderer>() : nullptr;
    if (!renderer) {
      state.SkipWithError("the Offroad scene did not load in a window");
      return;
    }
    renderer->set_quality_level(0);
    Engine& engine = app->engine();
    engine.tick(1.0 / 60.0);  // the preset's first frame builds what it needs
    renderer->finish();
    state.ResumeTiming();

    for (int frame = 0; frame < 300; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      engine.tick(1.0 / 60.0);
      renderer->finish();
      times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      window->swap();
    }

    state.PauseTiming();
    app.reset();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  times.report(state);
}

BENCHMARK(BM_OffroadFrameWhileDrivingWindowLowestPreset)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace offroad
