#pragma once
// Where the player hears from (usually on the main camera), and the global listener
// settings the game uses: one volume over every sound, and a pause that holds every
// source (except those that ignore it) until it is lifted. The global settings live in the
// audio service and outlast scene loads.
#include "platform/core/component.h"

namespace offroad {

class Engine;

class AudioListener : public Component {
 public:
  // The listener the mixer uses: the first active, enabled one.
  static AudioListener* find(const Engine& engine);

  // Global volume (0..1) and pause. Without an audio service: 1 and false, and setting
  // them does nothing.
  static float volume(const Engine& engine);
  static void set_volume(Engine& engine, float volume);
  static bool pause(const Engine& engine);
  static void set_pause(Engine& engine, bool paused);
};

}  // namespace offroad
