#pragma once
// Playing in a window: opens the game window, sets the game up on it and runs the frame
// loop paced by vsync until the player closes the window or the game quits.
#include <string>

#include "app/game_app.h"

namespace offroad {

// Returns the process exit code. `frames` > 0 stops after that many frames (screenshots,
// smoke runs); `screenshot` is written after the last frame when given.
int run_window(GameAppOptions options, const std::string& first_scene, int frames = -1,
               const std::string& screenshot = {});

// Runs an automation script in the game window (or SDL's offscreen window when there is no
// display), so that its screenshot steps take real pictures.
int run_window_script(GameAppOptions options, const std::string& script, const std::string& first_scene);

}  // namespace offroad
