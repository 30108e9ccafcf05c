/*
 * Sums a frame rate per update and, when the interval runs out, shows the mean and starts a new
 * window.
 */
#include "diagnostics/HUDFPS.h"

#include <fmt/format.h>

#include "platform/ui/text.h"

namespace offroad {

void HUDFPS::start() {
  if (!get_component<Text>()) {
    log("UtilityFramesPerSecond needs a Text component!");
    set_enabled(false);
    return;
  }
  timeleft = updateInterval;
}

void HUDFPS::update() {
  const float dt = time().delta_time;
  timeleft -= dt;
  // Multiplying by the time scale undoes slow motion: 0.5 / 0.00833 is still 60.
  if (dt > 0) accum += time().time_scale / dt;  // a paused frame adds nothing
  ++frames;
  if (timeleft <= 0) {
    if (Text* text = get_component<Text>()) text->set_text(fmt::format("{:.2f} FPS", frames ? accum / frames : 0.f));
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
  }
}

}  // namespace offroad
