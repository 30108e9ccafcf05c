/*
 * Works the alpha out afresh each frame from the time since enabling, so the start time is the
 * only state kept.
 */
#include "menu/SplashFade.h"

#include <algorithm>

#include "platform/ui/canvas_group.h"

namespace offroad {

void SplashFade::on_enable() {
  started_at_ = time().time;
  if (CanvasGroup* group = target.get()) group->alpha = 0;
}

float SplashFade::alpha_at(float t) const {
  // The floor keeps a fade time of zero from dividing by zero.
  const float fade = std::max(fade_seconds, 0.001f);
  // The nearer end decides: with the defaults, 0.5 s gives 0.5 and 9.25 s gives 0.75.
  if (t < company_seconds) return std::clamp(std::min(t, company_seconds - t) / fade, 0.f, 1.f);
  const float title_start = company_seconds + gap_seconds;
  if (t < title_start) return 0;
  return std::clamp((t - title_start) / fade, 0.f, 1.f);
}

void SplashFade::update() {
  if (CanvasGroup* group = target.get()) group->alpha = alpha_at(static_cast<float>(time().time - started_at_));
}

}  // namespace offroad
