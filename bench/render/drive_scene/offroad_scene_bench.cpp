// Frame times of the "Offroad" drive scene (level 1, after the intro) at 1280 x 720:
// the CPU time to build and submit a frame, and whole frames on this machine's GL.
#include <benchmark/benchmark.h>

#include "ads/register_ads_components.h"
#include "analytics/register_analytics_components.h"
#include "camera/register_camera_components.h"
#include "drive/register_drive_components.h"
#include "menu/register_rewards_settings_components.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/register_input_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/frame_builder.h"
#include "platform/render/render.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/register_ui_components.h"
#include "platform/vehicle/vehicle.h"

namespace offroad {
namespace {

// Holds what a run needs, in an order that matters: members are destroyed in reverse, so the
// loader and the window go before the engine they were used with. The renderer pointer is not
// owned here, and it stays null when no window was asked for or none could be opened.
struct OffroadScene {
  Engine engine;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  std::unique_ptr<SceneFileLoader> loader;
  std::string why;
  bool loaded = false;

  // A failure does not throw. A missing window leaves its reason in why and a scene that fails to
  // load leaves loaded false, so each benchmark must check before it measures.
  explicit OffroadScene(bool gl) {
    set_console_log_enabled(false);
    if (gl) window = Window::open_offscreen(1280, 720, &why);
    // The registry has to know the component types before load_scene_now builds the scene from its
    // file.
    TypeRegistry& r = engine.registry();
    register_physics_components(r);
    register_render_components(r);
    register_audio_components(r);
    register_ui_components(r);
    register_input_components(r);
    register_vehicle_components(r);
    register_analytics_components(r);
    register_ads_components(r);
    register_camera_components(r);
    register_drive_components(r);
    register_rewards_settings_components(r);  // the pause dialog's settings and sound manager
    // This store is built without a data folder. Mode and level are chosen before the load, so
    // they are in place when the scene starts; level index 0 is level 1.
    PrefsStore& prefs = engine.services().add(std::make_unique<PrefsStore>());
    prefs.set_int("SelectedModeIndex", 2);
    prefs.set_int("SelectedLevelIndex1", 0);
    install_vehicle_services(engine);
    Input::install(engine);
    Audio::install(engine, AudioKind::Null);
    loader = std::make_unique<SceneFileLoader>(engine, default_shipped_data_dir());
    loader->install();
    loaded = engine.scenes().load_scene_now("Offroad");
    // These 360 frames run before the renderer is installed, so none of them is drawn.
    engine.run_frames(6 * 60);  // past the intro
    if (window) renderer = &Renderer::install(engine, RendererKind::Gl, window.get());
  }
  ~OffroadScene() {
    // Done in the body because members are destroyed only after it, so the window and the engine
    // still exist here.
    Renderer::uninstall(engine);
    set_console_log_enabled(true);
  }
};

// The rig's reflection camera (it draws a few times a second; each frame drawn turns it off).
Camera* reflection_camera(Engine& engine) {
  // Null when the rig or its camera is absent, for example when the scene did not load; callers
  // have to allow for that.
  GameObject* o = engine.find("CameraRig/Reflection Camera");
  return o ? o->get_component<Camera>() : nullptr;
}

void BM_OffroadBuildFramePlan(benchmark::State& state) {
  OffroadScene s(false);
  if (!s.loaded) {
    state.SkipWithError("the Offroad scene did not load");
    return;
  }
  FrameBuilder builder;
  FramePlan plan;
  QualityPreset quality = QualitySettings::presets()[static_cast<size_t>(state.range(0))];
  // One build outside the loop keeps first-time work out of the timing. The same plan object is
  // then refilled on every pass.
  builder.build(s.engine, quality, 1280, 720, 1280, 720, plan);
  // Arg 1: 1 for a frame in which the reflection camera draws (5 a second), 0 for the others.
  const bool reflection = state.range(1) != 0;
  Camera* mirror = reflection_camera(s.engine);
  for (auto _ : state) {
    if (mirror) mirror->set_enabled(reflection);
    builder.build(s.engine, quality, 1280, 720, 1280, 720, plan);
  }
  // A pass without a target draws to the screen, so a reflection pass, which has one, is skipped
  // and the counter describes the main view only.
  for (const CameraPass& pass : plan.passes)
    if (!pass.target) {
      state.counters["draw_items"] = static_cast<double>(pass.opaque.size() + pass.transparent.size());
      break;
    }
}
// The pairs are quality preset and reflection. Comparing {2, 0} with {2, 1} gives what the
// reflection adds to building the plan.
BENCHMARK(BM_OffroadBuildFramePlan)->Args({0, 0})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMillisecond);

void BM_OffroadBuildAndSubmit(benchmark::State& state) {
  OffroadScene s(true);
  // The null test comes first because kind() is called through the pointer.
  if (!s.renderer || s.renderer->kind() != RendererKind::Gl || !s.loaded) {
    state.SkipWithError(("no OpenGL or no scene: " + s.why).c_str());
    return;
  }
  s.renderer->set_quality_level(static_cast<int>(state.range(0)));
  // One complete frame before timing, so that first-use work is not counted.
  s.renderer->late_frame(s.engine);
  s.renderer->finish();
  double build = 0, submit = 0;
  for (auto _ : state) {
    s.renderer->late_frame(s.engine);
    state.PauseTiming();
    // Waiting here, with the clock stopped, keeps the GPU's work out of this frame's time and
    // stops it from holding up the next late_frame.
    s.renderer->finish();
    build += s.renderer->last_frame_stats().build_ms;
    submit += s.renderer->last_frame_stats().submit_ms;
    state.ResumeTiming();
  }
  // The sums cover every timed frame, so these are averages per frame.
  state.counters["build_ms"] = build / static_cast<double>(state.iterations());
  state.counters["submit_ms"] = submit / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OffroadBuildAndSubmit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OffroadWholeFrame1280x720(benchmark::State& state) {
  OffroadScene s(true);
  if (!s.renderer || s.renderer->kind() != RendererKind::Gl || !s.loaded) {
    state.SkipWithError(("no OpenGL or no scene: " + s.why).c_str());
    return;
  }
  s.renderer->set_quality_level(static_cast<int>(state.range(0)));
  s.renderer->late_frame(s.engine);
  s.renderer->finish();
  for (auto _ : state) {
    s.renderer->late_frame(s.engine);
    // Inside the timed part, unlike in BM_OffroadBuildAndSubmit, so the time runs until the
    // picture is done.
    s.renderer->finish();
  }
  // These counts come from the last frame alone and are not averages.
  state.counters["draw_calls"] = s.renderer->last_frame_stats().draw_calls;
  state.counters["triangles"] = s.renderer->last_frame_stats().triangles;
}
BENCHMARK(BM_OffroadWholeFrame1280x720)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A frame in which the reflection camera draws too (5 of the 60 frames a second): what
// that adds on top of BM_OffroadWholeFrame1280x720 at the same preset is the reflection's cost.
void BM_OffroadWholeFrameDrawingTheReflection(benchmark::State& state) {
  OffroadScene s(true);
  Camera* mirror = reflection_camera(s.engine);
  if (!s.renderer || s.renderer->kind() != RendererKind::Gl || !s.loaded || !mirror) {
    state.SkipWithError(("no OpenGL, no scene or no reflection camera: " + s.why).c_str());
    return;
  }
  s.renderer->set_quality_level(static_cast<int>(state.range(0)));
  s.renderer->late_frame(s.engine);
  s.renderer->finish();
  for (auto _ : state) {
    // Has to be repeated on each pass: drawing a frame turns the camera off again, and without
    // this only the first pass would include the reflection.
    mirror->set_enabled(true);
    s.renderer->late_frame(s.engine);
    s.renderer->finish();
  }
  state.counters["draw_calls"] = s.renderer->last_frame_stats().draw_calls;
}
BENCHMARK(BM_OffroadWholeFrameDrawingTheReflection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace offroad
