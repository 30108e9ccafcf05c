// One headless frame of the "Offroad" drive scene while the vehicle drives (game logic,
// physics, vehicle, camera, UI; null renderer and audio): level 0 driven by the autopilot,
// from 2 s after the engine start, for 20 s of game time per repetition. Reports the median
// and 99th-percentile frame and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/drive_scene_support.h"
#include "app/game_app.h"
#include "drive/Autopilot.h"
#include "drive/GameManager.h"
#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"

namespace offroad {
namespace {

double peak_rss_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_OffroadFrameWhileDriving(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("offroad-drive-bench-" + std::to_string(::getpid()));
  std::vector<double> frame_ms;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    GameAppOptions options;
    options.headless = true;
    options.data_dir = folder;
    options.quiet_console = true;
    auto app = std::make_unique<GameApp>(options);
    Engine& engine = app->engine();
    ensure_drive_scene_support(engine);
    PrefsStore& prefs = app->prefs();
    prefs.set_int(keys::SelectedModeIndex, 2);
    prefs.set_int(keys::SelectedLevelIndex1, 0);
    prefs.set_int(keys::ControlSelected, 1);
    if (!engine.scenes().load_scene_now("Offroad")) {
      state.SkipWithError("the Offroad scene did not load");
      return;
    }
    engine.run_seconds(5.5);  // the intro
    if (GameManager* manager = GameManager::instance.get()) manager->StartEngine();
    if (Autopilot* pilot = engine.find_object_of_type<Autopilot>()) pilot->SetEnabled(true);
    engine.run_seconds(2.0);  // under way
    state.ResumeTiming();

    for (int frame = 0; frame < 1200; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      engine.tick(1.0 / 60.0);
      frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    state.PauseTiming();
    app.reset();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  std::sort(frame_ms.begin(), frame_ms.end());
  if (!frame_ms.empty()) {
    state.counters["median_frame_ms"] = frame_ms[frame_ms.size() / 2];
    state.counters["p99_frame_ms"] = frame_ms[frame_ms.size() * 99 / 100];
    state.counters["max_frame_ms"] = frame_ms.back();
  }
  state.counters["frames"] = static_cast<double>(frame_ms.size());
  state.counters["peak_rss_MB"] = peak_rss_megabytes();
}
BENCHMARK(BM_OffroadFrameWhileDriving)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace offroad
