#pragma once
// What a headless run needs to play a drive scene: every component type a drive scene
// file names, and the services its components reach (physics, the vehicle package, input,
// UI). GameApp is meant to install all of these; this fills in whatever it has not (yet),
// so the level check, the drive benchmark and tests run on the real game set-up either way.
namespace offroad {

class Engine;

void ensure_drive_scene_support(Engine& engine);

}  // namespace offroad
