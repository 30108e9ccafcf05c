// The cost of one analytics event on the game thread, as the game pays it: the facade's
// console lines (the console going to a file) and the hand-over to the event store, whose
// writer thread puts the events in analytics.db meanwhile.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/prefs/prefs_store.h"

namespace offroad {
namespace {

// A console that goes to a file is fully buffered, as the game's is when its output is
// redirected. Set before anything is written.
const bool stdout_buffered = [] { return std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16) == 0; }();

// Points stdout at a temporary file while alive, so the reports of the benchmark itself
// still reach the terminal.
class ConsoleToFile {
 public:
  ConsoleToFile() {
    std::fflush(stdout);
    path_ = std::filesystem::temp_directory_path() / ("offroad-bench-console-" + std::to_string(::getpid()));
    file_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    saved_ = ::dup(STDOUT_FILENO);
    ::dup2(file_, STDOUT_FILENO);
  }
  ~ConsoleToFile() {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    ::close(file_);
    std::filesystem::remove(path_);
  }

 private:
  std::filesystem::path path_;
  int file_ = -1;
  int saved_ = -1;
};

// Real services on a real analytics.db in a temporary folder, bound to the facade.
struct BoundAnalytics {
  BoundAnalytics() {
    dir = std::filesystem::temp_directory_path() / ("offroad-bench-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EventStoreSettings s;
    s.data_dir = dir;
    store = std::make_unique<AnalyticsEventStore>(s);
    game = std::make_unique<GameAnalyticsService>(*store);
    app = std::make_unique<AppAnalyticsService>(*store);
    game->initialize();
    app->set_analytics_collection_enabled(true);
    CustomAnalytics::bind(game.get(), app.get(), &prefs);
    AnalyticsBootstrap::analyticsInitialized = true;
  }
  ~BoundAnalytics() {
    CustomAnalytics::unbind();
    AnalyticsBootstrap::reset();
    app.reset();
    game.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  PrefsStore prefs;
  std::unique_ptr<AnalyticsEventStore> store;
  std::unique_ptr<GameAnalyticsService> game;
  std::unique_ptr<AppAnalyticsService> app;
};

// Times each call on its own and reports the median and the 99th percentile.
template <class Call>
void per_call(benchmark::State& state, Call&& call) {
  std::vector<double> ns;
  ns.reserve(1 << 20);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto end = std::chrono::steady_clock::now();
    if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(end - start).count());
  }
  std::sort(ns.begin(), ns.end());
  if (!ns.empty()) {
    state.counters["median_ns"] = ns[ns.size() / 2];
    state.counters["p99_ns"] = ns[ns.size() * 99 / 100];
  }
}

void BM_CustomAnalytics_logDesignEvent(benchmark::State& state) {
  BoundAnalytics analytics;
  ConsoleToFile console;
  const std::string name = "Interstitial Not Found!";
  per_call(state, [&] { CustomAnalytics::logDesignEvent(name); });
  state.counters["recorded"] = static_cast<double>(analytics.store->recorded_count());
}
BENCHMARK(BM_CustomAnalytics_logDesignEvent);

void BM_Constant_LogDesignEvent(benchmark::State& state) {
  BoundAnalytics analytics;
  ConsoleToFile console;
  const std::string name = "Admob_iAd_Loaded_H_Ecpm";
  per_call(state, [&] { Constant::LogDesignEvent(name); });  // both services
}
BENCHMARK(BM_Constant_LogDesignEvent);

void BM_EventStore_record(benchmark::State& state) {
  BoundAnalytics analytics;
  for (auto _ : state) analytics.store->record(kGameService, kDesignKind, "GA_Pause_Btn");
}
BENCHMARK(BM_EventStore_record);

}  // namespace
}  // namespace offroad
