// Renderer timings on a drive-like scene: building a frame on the CPU, building and
// handing it to OpenGL, and whole frames at 1280 x 720 on this machine's GL (Mesa
// llvmpipe in CI) for each quality preset.
#include <benchmark/benchmark.h>

#include "drive_like_scene.h"
#include "platform/render/frame_builder.h"
#include "platform/render/model.h"

namespace offroad {
namespace {

struct GlScene {
  Engine engine;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  std::string why;
  GlScene() {
    set_console_log_enabled(false);
    window = Window::open_offscreen(1280, 720, &why);
    if (window) renderer = &Renderer::install(engine, RendererKind::Gl, window.get());
    bench::build_drive_like_scene(engine);
    engine.tick(1.0 / 60);
  }
  ~GlScene() {
    Renderer::uninstall(engine);
    set_console_log_enabled(true);
  }
};

// Gathering, culling and sorting the frame (no GPU at all).
void BM_BuildFramePlan(benchmark::State& state) {
  Engine engine;
  bench::build_drive_like_scene(engine);
  engine.tick(1.0 / 60);
  FrameBuilder builder;
  FramePlan plan;
  QualityPreset quality = QualitySettings::presets()[2];
  builder.build(engine, quality, 1280, 720, 1280, 720, plan);  // the terrain mesh is made once
  for (auto _ : state) {
    builder.build(engine, quality, 1280, 720, 1280, 720, plan);
    benchmark::DoNotOptimize(plan.passes.size());
  }
  state.counters["draw_items"] = static_cast<double>(plan.passes.empty() ? 0 : plan.passes[0].opaque.size());
  state.counters["ui_quads"] = plan.ui.quads;
}
BENCHMARK(BM_BuildFramePlan)->Unit(benchmark::kMillisecond);

// Building and submitting one frame: the CPU time of the render step of a frame, without
// waiting for the GPU (llvmpipe runs its vertex work here too).
void BM_BuildAndSubmitFrame(benchmark::State& state) {
  GlScene s;
  if (!s.renderer || s.renderer->kind() != RendererKind::Gl) {
    state.SkipWithError(("no OpenGL: " + s.why).c_str());
    return;
  }
  s.renderer->set_quality_level(static_cast<int>(state.range(0)));
  s.renderer->late_frame(s.engine);
  s.renderer->finish();
  double build = 0, submit = 0;
  for (auto _ : state) {
    s.renderer->late_frame(s.engine);
    state.PauseTiming();
    s.renderer->finish();  // the GPU's share is not counted here
    build += s.renderer->last_frame_stats().build_ms;
    submit += s.renderer->last_frame_stats().submit_ms;
    state.ResumeTiming();
  }
  state.counters["build_ms"] = build / static_cast<double>(state.iterations());
  state.counters["submit_ms"] = submit / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = s.renderer->last_frame_stats().draw_calls;
}
BENCHMARK(BM_BuildAndSubmitFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A whole frame until the picture is done, at 1280 x 720.
void BM_WholeFrame1280x720(benchmark::State& state) {
  GlScene s;
  if (!s.renderer || s.renderer->kind() != RendererKind::Gl) {
    state.SkipWithError(("no OpenGL: " + s.why).c_str());
    return;
  }
  s.renderer->set_quality_level(static_cast<int>(state.range(0)));
  s.renderer->late_frame(s.engine);
  s.renderer->finish();
  for (auto _ : state) {
    s.renderer->late_frame(s.engine);
    s.renderer->finish();
  }
  state.counters["triangles"] = s.renderer->last_frame_stats().triangles;
}
BENCHMARK(BM_WholeFrame1280x720)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace offroad

namespace offroad {
namespace {

// Reading one vehicle model file (what a drive scene's load pays once per vehicle shown;
// headless runs pay it too, but never per frame).
void BM_LoadVehicleModel(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::path(OFFROAD_ASSETS_DIR) / "models" / "monster_truck.glb";
  size_t triangles = 0;
  for (auto _ : state) {
    std::string error;
    auto model = Model::load(file, &error);
    if (!model) {
      state.SkipWithError(error.c_str());
      return;
    }
    triangles = model->triangle_count();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LoadVehicleModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace offroad
