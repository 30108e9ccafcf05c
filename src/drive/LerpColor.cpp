/*
 * Recomputes the colour from the time since start on every update, so no blend state builds up
 * between frames.
 */
#include "drive/LerpColor.h"

#include <cmath>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace offroad {

float LerpColor::PingPong(float t, float length) {
  // Written as a negated test so that a NaN length also returns 0, before fmod could divide by a
  // zero period.
  if (!(length > 0) || !std::isfinite(t)) return 0;
  const float period = 2 * length;
  float phase = std::fmod(t, period);
  if (phase < 0) phase += period;
  // For length 2 and t 3 the phase is 3 of a period of 4, giving 2 - |3 - 2| = 1, on the way down.
  return length - std::fabs(phase - length);
}

Color LerpColor::ColorAt(float elapsed) const {
  return Color::lerp(StartColor, EndColor, PingPong(elapsed, time));  // the blend is clamped to 0..1
}

void LerpColor::start() {
  if (isText)
    image_ = Handle<Graphic>(get_component<Graphic>());
  else
    renderer_ = Handle<MeshRenderer>(get_component<MeshRenderer>());
  start_time_ = Component::time().time;
  apply_color();
}

void LerpColor::update() { apply_color(); }

void LerpColor::apply_color() {
  const Color color = ColorAt(static_cast<float>(Component::time().time - start_time_));
  if (isText) {
    if (image_) image_->color = color;
  } else if (renderer_) {
    if (Material* material = renderer_->material()) material->set_color(color);
  }
}

}  // namespace offroad
