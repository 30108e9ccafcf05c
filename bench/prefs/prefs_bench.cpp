// Preference store latency: reads come from memory (target: under 100 ns), every write is a
// committed SQLite transaction in WAL mode with synchronous=NORMAL (target: median under
// 30 us). The write benchmarks also report the median and 99th percentile of single writes.
// The data folder is under the system temp folder, or $OFFROAD_BENCH_DIR when set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/stored_float_array.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("OFFROAD_BENCH_DIR");
    path_ = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
            fmt::format("offroad-prefs-bench-{}-{}", ::getpid(), counter_++);
    fs::remove_all(path_);
  }
  ~BenchDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// A store the size of a played-in game: a few hundred keys of all three types.
void fill_like_a_played_game(offroad::PrefsStore& prefs) {
  for (int i = 0; i < 100; ++i) prefs.set_int(fmt::format("Paint{}", i), 2);
  for (int i = 0; i < 100; ++i) prefs.set_int(fmt::format("Vehicle {}(Clone)Owned", i), 1);
  for (int i = 0; i < 50; ++i) prefs.set_float(fmt::format("Float{}", i), 0.5f);
  for (int i = 0; i < 50; ++i) prefs.set_string(fmt::format("String{}", i), "AAAAgD8AAAA/AACAPgAAgD8=");
  prefs.set_int("Currency", 12500);
  prefs.set_float("Money", 100000.f);
  offroad::set_color(prefs, "CarColor", offroad::Color{1.f, 0.5f, 0.25f, 1.f});
  prefs.flush();
}

void report_percentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_GetInt(benchmark::State& state) {
  offroad::set_console_log_enabled(false);
  BenchDir dir;
  offroad::PrefsStore prefs(dir.path());
  fill_like_a_played_game(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.get_int("Currency"));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
  offroad::PrefsStore prefs;
  fill_like_a_played_game(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.get_int("SelectedLevelIndex Night"));
}
BENCHMARK(BM_GetIntAbsent);

void BM_GetFloat(benchmark::State& state) {
  offroad::PrefsStore prefs;
  fill_like_a_played_game(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.get_float("Money", 100000.f));
}
BENCHMARK(BM_GetFloat);

void BM_GetString(benchmark::State& state) {
  offroad::PrefsStore prefs;
  fill_like_a_played_game(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.get_string("String7"));
}
BENCHMARK(BM_GetString);

void BM_GetColor(benchmark::State& state) {
  offroad::PrefsStore prefs;
  fill_like_a_played_game(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(offroad::get_color(prefs, "CarColor"));
}
BENCHMARK(BM_GetColor);

// Overwrites one key, as the game does ("Currency", "GamePlayBonus").
void BM_SetInt(benchmark::State& state) {
  offroad::set_console_log_enabled(false);
  BenchDir dir;
  offroad::PrefsStore prefs(dir.path());
  fill_like_a_played_game(prefs);
  std::vector<double> micros;
  micros.reserve(1 << 20);
  std::int32_t value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    prefs.set_int("Currency", ++value);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  report_percentiles(state, micros);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

// New keys one after another (a first play through the garage items).
void BM_SetNewIntKeys(benchmark::State& state) {
  BenchDir dir;
  offroad::PrefsStore prefs(dir.path());
  fill_like_a_played_game(prefs);
  std::vector<double> micros;
  micros.reserve(1 << 20);
  int i = 0;
  for (auto _ : state) {
    const std::string key = fmt::format("NewKey{}", i++);
    const auto start = std::chrono::steady_clock::now();
    prefs.set_int(key, i);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  report_percentiles(state, micros);
}
BENCHMARK(BM_SetNewIntKeys)->Unit(benchmark::kMicrosecond);

// A colour picker saving its colour (a 24-character string).
void BM_SetColor(benchmark::State& state) {
  BenchDir dir;
  offroad::PrefsStore prefs(dir.path());
  fill_like_a_played_game(prefs);
  std::vector<double> micros;
  micros.reserve(1 << 20);
  float r = 0;
  for (auto _ : state) {
    r = r > 1 ? 0 : r + 0.001f;
    const auto start = std::chrono::steady_clock::now();
    offroad::set_color(prefs, "UIPickerColor", offroad::Color{r, 0.5f, 0.25f, 1.f});
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  report_percentiles(state, micros);
}
BENCHMARK(BM_SetColor)->Unit(benchmark::kMicrosecond);

// A write followed by a flush: what every write would cost if each had to survive a power
// loss (the daily reward claim and the decal choice do this).
void BM_SetIntAndFlush(benchmark::State& state) {
  BenchDir dir;
  offroad::PrefsStore prefs(dir.path());
  fill_like_a_played_game(prefs);
  std::vector<double> micros;
  std::int32_t value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    prefs.set_int("DecalID", ++value);
    prefs.flush();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  report_percentiles(state, micros);
}
BENCHMARK(BM_SetIntAndFlush)->Unit(benchmark::kMicrosecond);

// Opening a played-in store at launch.
void BM_Open(benchmark::State& state) {
  BenchDir dir;
  {
    offroad::PrefsStore prefs(dir.path());
    fill_like_a_played_game(prefs);
  }
  for (auto _ : state) {
    offroad::PrefsStore prefs(dir.path());
    benchmark::DoNotOptimize(prefs.size());
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace
