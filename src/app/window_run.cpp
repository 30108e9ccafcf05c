/*
 * Opens the SDL window and runs the game in it, either through the frame loop of run_window or
 * through an automation script. Both paths read the window settings from the settings files,
 * create the window, hand a raw pointer to it through the options, and finally destroy the window
 * before calling SDL_Quit. A window that cannot open ends either path with exit code 1.
 */
#include "app/window_run.h"

#include <SDL.h>

#include "app/automation/game_app_script.h"

#include "platform/core/paths.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace offroad {

namespace {

// The window's size and mode come from the settings a player can edit.
WindowSettings window_settings_for(const GameAppOptions& options, Settings& settings) {
  // The files are merged from general to personal: shipped, config folder, data folder. Keep the
  // order, as it decides which file has the last word; an empty config path skips the middle step.
  settings.merge_file(options.assets_dir.value_or(default_shipped_data_dir()) / "settings.json");
  if (auto config = options.config_dir.value_or(default_config_dir()); !config.empty())
    settings.merge_file(config / "settings.json");
  settings.merge_file(options.data_dir.value_or(default_persistent_data_dir()) / "settings.json");
  WindowSettings window_settings;
  window_settings.width = settings.get<int>("window.width", 1280);
  window_settings.height = settings.get<int>("window.height", 720);
  window_settings.fullscreen = settings.get<bool>("window.fullscreen", false);
  window_settings.vsync = settings.get<bool>("window.vsync", true);
  return window_settings;
}

std::unique_ptr<Window> open_window(const WindowSettings& settings) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    log_error(fmt::format("The window cannot open: {}", SDL_GetError()));
    return nullptr;
  }
  auto window = std::make_unique<Window>(settings);
  if (!window->ok()) {
    log_error(fmt::format("The window cannot open: {} (try --headless)", window->error()));
    // Callers return at once on null and do not reach their own SDL_Quit, so SDL is shut down
    // here.
    SDL_Quit();
    return nullptr;
  }
  log(fmt::format("Window {}x{} on {} ({})", window->width(), window->height(), window->video_driver(),
                  window->gl_renderer()));
  return window;
}

}  // namespace

int run_window_script(GameAppOptions options, const std::string& script, const std::string& first_scene) {
  Settings settings;
  std::unique_ptr<Window> window = open_window(window_settings_for(options, settings));
  if (!window) return 1;
  options.headless = false;
  options.window = window.get();
  int code = run_automation_script(options, script, first_scene);
  window.reset();
  SDL_Quit();
  return code;
}

int run_window(GameAppOptions options, const std::string& first_scene, int frames, const std::string& screenshot) {
  Settings settings;
  std::unique_ptr<Window> window_owner = open_window(window_settings_for(options, settings));
  if (!window_owner) return 1;
  Window& window = *window_owner;

  int exit_code = 0;
  {
    // The inner block makes the game, which was given a raw pointer to the window, die before the
    // window is destroyed below.
    options.headless = false;
    options.window = &window;
    GameApp game(options);
    Engine& engine = game.engine();
    Input* input = engine.services().get<Input>();
    if (input) input->set_screen_size({static_cast<float>(window.width()), static_cast<float>(window.height())});
    if (!game.load_first_scene(first_scene)) {
      exit_code = 1;
    } else {
      FramePacer pacer(settings.get<double>("window.target_fps", 60.0));
      // No frame has been measured yet, so the first tick assumes 1/60 s; later ones use what the
      // pacer returns.
      double dt = 1.0 / 60.0;
      // A negative count runs until quit, and 0 skips the loop and goes straight to the
      // screenshot.
      for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          window.handle_event(event);
          if (input) input->handle_sdl_event(event);
          if (event.type == SDL_QUIT) window.request_close();
          if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) game.set_paused(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) game.set_paused(false);
          }
        }
        // Tested after the event queue is drained and before the tick, so a close request ends the
        // loop without another frame.
        if (window.close_requested() || engine.app().quit_requested()) break;
        engine.tick(dt);
        window.swap();
        dt = pacer.wait(window.vsync());
      }
      // Still inside the game's block because the renderer is one of its engine's services. It
      // also runs when the player closed the window early.
      if (!screenshot.empty()) {
        std::string error;
        Renderer* renderer = engine.services().get<Renderer>();
        if (!renderer || !renderer->screenshot(screenshot, &error)) {
          log_error(fmt::format("Screenshot {} failed: {}", screenshot, renderer ? error : "no renderer"));
          exit_code = 1;
        } else {
          log(fmt::format("Screenshot written to {}", screenshot));
        }
      }
    }
    game.shutdown();
  }
  window_owner.reset();
  SDL_Quit();
  return exit_code;
}

}  // namespace offroad
