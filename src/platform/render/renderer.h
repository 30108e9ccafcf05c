#pragma once
// The renderer service: draws every frame after the late updates (as an engine System),
// holds the quality preset, and takes screenshots. Two kinds:
//   RendererKind::Gl    OpenGL 3.3 on a Window (a real one, or SDL's offscreen driver)
//   RendererKind::Null  headless runs: no GPU; cameras still "render" (their post-render
//                       calls run) and screenshots fail with a clear message
//
//   Window window({.title = "Offroad"});
//   Renderer& renderer = Renderer::install(engine, RendererKind::Gl, &window);
//   ... engine.tick(dt); window.swap();
//   renderer.screenshot("shot.png");
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/texture.h"

namespace offroad {

class Engine;
class Window;

enum class RendererKind { Gl, Null };

// What the last frame drew (for benchmarks and the frame-rate readout).
struct FrameStats {
  int cameras = 0;
  int draw_calls = 0;
  int triangles = 0;
  int visible_renderers = 0;
  int culled_renderers = 0;
  int particles = 0;
  int ui_quads = 0;
  double build_ms = 0;   // CPU: gathering and sorting what to draw
  double submit_ms = 0;  // CPU: handing it to the GPU
};

class Renderer : public System {
 public:
  explicit Renderer(Engine& engine) : engine_(engine) {}
  ~Renderer() override = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes the renderer of that kind, registers it as the engine's Renderer service and
  // adds it to the frame. Gl needs a window; when that fails (no window, no GL 3.3 context)
  // it logs why and installs the null renderer instead. The window must outlive the
  // renderer: uninstall it (or end the engine) before closing the window.
  static Renderer& install(Engine& engine, RendererKind kind, Window* window = nullptr);
  // Takes the renderer out of the frame and the services.
  static void uninstall(Engine& engine);

  virtual RendererKind kind() const = 0;
  Engine& engine() const { return engine_; }

  // The screen the game draws to, in pixels.
  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;

  // Graphics quality (the game's low, medium and high presets).
  QualitySettings& quality_settings() { return quality_; }
  const QualityPreset& quality() const { return quality_.preset(); }
  int quality_level() const { return quality_.level(); }
  void set_quality_level(int level, bool apply_expensive_changes = true) { quality_.set_level(level, apply_expensive_changes); }

  // Draws the engine's current state (3D and UI) into a picture of the screen's size, or
  // of the given size; empty with `error` set when this renderer cannot (null renderer).
  virtual std::optional<Picture> render_to_image(int width = 0, int height = 0, std::string* error = nullptr) = 0;
  // The same, written as a PNG file.
  bool screenshot(const std::filesystem::path& file, std::string* error = nullptr);

  const FrameStats& last_frame_stats() const { return stats_; }
  // Waits until the GPU has finished what was handed to it (benchmarks time whole frames).
  virtual void finish() {}

 protected:
  Engine& engine_;
  QualitySettings quality_;
  FrameStats stats_;
};

}  // namespace offroad
