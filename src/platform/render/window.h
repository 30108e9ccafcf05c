#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context. Works on a desktop and
// with SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen: an EGL context on Mesa's
// llvmpipe, no X needed), which is how screenshots are taken without a display.
//
// The main loop hands every SDL event to handle_event (resizes, F11 / Alt+Enter for
// fullscreen, the close button) and calls swap() after each engine frame:
//
//   Window window({.title = "Offroad"});          // check window.ok() / window.error()
//   Renderer::install(engine, RendererKind::Gl, &window);
//   Audio::install(engine, AudioKind::Mixer);
//   FramePacer pacer(60);
//   double dt = 1.0 / 60;
//   while (!window.close_requested() && !engine.app().quit_requested()) {
//     SDL_Event event;
//     while (SDL_PollEvent(&event)) {
//       window.handle_event(event);               // resize, fullscreen, close
//       input.handle_sdl_event(event);            // keys, mouse as touch, gamepads
//     }
//     engine.tick(dt);                            // the renderer draws in late_frame
//     window.swap();                              // waits for the display with vsync
//     dt = pacer.wait(window.vsync());            // sleeps when nothing else paces
//   }
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace offroad {

struct WindowSettings {
  std::string title = "Offroad";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // tests and screenshots: no window on the desktop
};

class Window {
 public:
  // Opens the window; check ok() (and error()) afterwards.
  explicit Window(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return window_ != nullptr && context_ != nullptr; }
  const std::string& error() const { return error_; }
  // The video driver in use ("x11", "wayland", "offscreen"...) and the GL it got.
  std::string video_driver() const;
  std::string gl_renderer() const;

  // Returns true when it used the event (resize, fullscreen key, close).
  bool handle_event(const SDL_Event& event);
  bool close_requested() const { return close_requested_; }
  void request_close() { close_requested_ = true; }

  // Drawable size in pixels (can differ from the window size on high-DPI screens).
  int width() const { return width_; }
  int height() const { return height_; }
  void set_size(int width, int height);
  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool fullscreen);
  void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
  // Whether swaps wait for the display (false when the driver refused vsync).
  bool vsync() const { return vsync_; }
  void set_vsync(bool on);

  // Makes the GL context current (the renderer does before drawing).
  void make_current();
  // Shows the frame.
  void swap();

  SDL_Window* sdl_window() const { return window_; }

  // A hidden window for pictures without a display: uses SDL's offscreen driver when no
  // X or Wayland display is there (and SDL_VIDEODRIVER does not say otherwise). Null with
  // `why` set when no GL 3.3 context can be had here.
  static std::unique_ptr<Window> open_offscreen(int width, int height, std::string* why = nullptr);

 private:
  void refresh_size();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool close_requested_ = false;
  bool owns_sdl_video_ = false;
};

// Keeps the frame rate steady: call wait() once per frame after swap. When vsync paces
// the swaps it only measures; otherwise (vsync off or refused, offscreen driver) it
// sleeps the rest of the frame. Returns the real seconds since the previous call.
class FramePacer {
 public:
  explicit FramePacer(double target_fps = 60) : target_seconds_(1.0 / target_fps) {}
  double wait(bool vsync_active);
  void set_target_fps(double fps) { target_seconds_ = fps > 0 ? 1.0 / fps : 0; }

 private:
  double target_seconds_;
  double last_ = -1;
};

}  // namespace offroad
