#pragma once
// The clocks of the game. Game time is scaled by time_scale and stops at 0 (pause,
// result dialogs); unscaled and real time always run.
#include <cstdint>

namespace offroad {

struct Time {
  float delta_time = 0;            // game seconds of this frame (fixed_delta_time in fixed steps)
  float unscaled_delta_time = 0;   // real seconds of this frame
  float fixed_delta_time = 0.02f;  // the physics step
  float time_scale = 1;
  float maximum_delta_time = 1.f / 3.f;  // longer frames are cut to this
  double time = 0;                 // game seconds since start
  double fixed_time = 0;
  double unscaled_time = 0;
  double realtime_since_startup = 0;
  int64_t frame_count = 0;
  bool in_fixed_step = false;
};

}  // namespace offroad
