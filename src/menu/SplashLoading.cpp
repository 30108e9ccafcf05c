/*
 * Runs the bar as a sequence that resumes once a frame and measures elapsed time from the moment
 * start() ran.
 */
#include "menu/SplashLoading.h"

#include "platform/ui/image.h"

namespace offroad {

void SplashLoading::start() {
  startTime = static_cast<float>(time().time);
  start_sequence(Fill());
}

Sequence SplashLoading::Fill() {
  for (;;) {
    const float elapsed = static_cast<float>(time().time) - startTime;
    if (elapsed >= kSeconds) break;
    if (elapsed > kSeconds / 2) activated = true;
    if (Image* bar = Loadingbar.get()) bar->set_fill_amount(elapsed / kSeconds);
    co_await end_of_frame();
  }
  // The loop leaves before drawing its last step, so the bar is filled here.
  if (Image* bar = Loadingbar.get()) bar->set_fill_amount(1);
  engine().scenes().load_scene(1);
}

}  // namespace offroad
