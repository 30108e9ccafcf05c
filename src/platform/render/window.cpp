#include "platform/render/window.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace offroad {

namespace {

// Sanitizer builds only. The GL driver keeps a few small allocations for the life of the
// process, and SDL unloads the driver when video shuts down, after which the leak report
// can no longer name the library that made them, so scripts/sanitize/lsan.supp could not
// single them out. Keeping the GL libraries mapped lets the report name them. Elsewhere
// this does nothing.
void keep_gl_libraries_mapped_for_leak_reports() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        for (std::string_view part : {"libEGL", "libGL", "_dri.so", "libgallium", "libglapi"})
          if (name.find(part) != std::string_view::npos) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            break;
          }
        return 0;
      },
      &names);
  // Outside the iteration, which holds the loader's lock. The extra reference is never
  // dropped: that is the point.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

Window::Window(const WindowSettings& settings) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("cannot start SDL video: ") + SDL_GetError();
      return;
    }
    owns_sdl_video_ = true;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // No high-DPI backbuffer: pointer positions and the drawable then share one unit.
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  if (epoxy_gl_version() < 33) {
    error_ = fmt::format("OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  keep_gl_libraries_mapped_for_leak_reports();
  fullscreen_ = settings.fullscreen;
  set_vsync(settings.vsync);
  refresh_size();
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (owns_sdl_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::video_driver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::string Window::gl_renderer() const {
  if (!ok()) return "";
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return fmt::format("{} ({})", r ? r : "?", v ? v : "?");
}

void Window::refresh_size() {
  if (!window_) return;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ <= 0 || height_ <= 0) SDL_GetWindowSize(window_, &width_, &height_);
}

bool Window::handle_event(const SDL_Event& event) {
  if (!window_) return false;
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != SDL_GetWindowID(window_)) return false;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        refresh_size();
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        close_requested_ = true;
        return true;
      }
      return false;
    case SDL_KEYDOWN:
      if (event.key.repeat) return false;
      if (event.key.keysym.sym == SDLK_F11 ||
          (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
        toggle_fullscreen();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Window::set_size(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, width, height);
  refresh_size();
}

void Window::set_fullscreen(bool fullscreen) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_warning(std::string("fullscreen not available: ") + SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
  refresh_size();
}

void Window::set_vsync(bool on) {
  if (!context_) return;
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
    return;
  }
  // Adaptive vsync first (tears rather than halving the rate on a late frame).
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  // The offscreen driver accepts the call but has no display to wait for.
  if (video_driver() == "offscreen") vsync_ = false;
}

void Window::make_current() {
  if (ok()) SDL_GL_MakeCurrent(window_, context_);
}

void Window::swap() {
  if (ok()) SDL_GL_SwapWindow(window_);
}

std::unique_ptr<Window> Window::open_offscreen(int width, int height, std::string* why) {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  bool display = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
  if ((!driver || !*driver) && !display && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  WindowSettings settings;
  settings.title = "Offroad (offscreen)";
  settings.width = width;
  settings.height = height;
  settings.hidden = true;
  settings.resizable = false;
  settings.vsync = false;
  auto window = std::make_unique<Window>(settings);
  if (!window->ok()) {
    if (why) *why = window->error();
    return nullptr;
  }
  return window;
}

double FramePacer::wait(bool vsync_active) {
  using clock = std::chrono::steady_clock;
  auto seconds_now = [] { return std::chrono::duration<double>(clock::now().time_since_epoch()).count(); };
  double now = seconds_now();
  if (last_ < 0) {
    last_ = now;
    return target_seconds_ > 0 ? target_seconds_ : 1.0 / 60;
  }
  if (!vsync_active && target_seconds_ > 0) {
    double due = last_ + target_seconds_;
    // Sleep most of the way, then spin the last bit for an even pace.
    if (due - now > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(due - now - 0.0015));
    while ((now = seconds_now()) < due) std::this_thread::yield();
  }
  double dt = now - last_;
  last_ = now;
  return dt;
}

}  // namespace offroad
