// One frame of a scene with 10,000 active objects each carrying one trivial updating
// component, and one tick with 10,000 pending timed calls.
#include <benchmark/benchmark.h>

#include "platform/core/core.h"

namespace offroad {
namespace {

// Both benchmarks build their scene outside the timed loop, then time nothing but engine ticks of
// 1/60 s. One loads the tick with component updates, the other with a queue of delayed calls that
// stay waiting.
struct Spinner : Component {
  float angle = 0;
  void update() override { angle += time().delta_time; }
};

void BM_FrameWith10000UpdatingComponents(benchmark::State& state) {
  set_console_log_enabled(false);
  Engine engine;
  for (int i = 0; i < 10000; ++i) engine.create_object("Spinner").add_component<Spinner>();
  engine.tick(1.0 / 60);  // starts
  for (auto _ : state) engine.tick(1.0 / 60);
  // Inverting the rate turns 10000 × iterations / elapsed time into time per component, so a 50 µs
  // tick reads as 5 ns, the tick's fixed costs included.
  state.counters["ns_per_component"] =
      benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10000UpdatingComponents)->Unit(benchmark::kMicrosecond);

struct Idle : Component {
  void Ping() {}
};

void BM_TickWith10000PendingTimedCalls(benchmark::State& state) {
  set_console_log_enabled(false);
  Engine engine;
  engine.registry().add<Idle>("Idle").operation("Ping", &Idle::Ping);
  auto* idle = engine.create_object("Idle").add_component<Idle>();
  // Delays start at 1e6, about 60 million ticks away, so the queue stays full while timed.
  for (int i = 0; i < 10000; ++i) idle->invoke("Ping", 1e6f + static_cast<float>(i));
  for (auto _ : state) engine.tick(1.0 / 60);
  state.counters["pending"] = static_cast<double>(engine.scheduler().timed_call_count());
}
BENCHMARK(BM_TickWith10000PendingTimedCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace offroad
