#include "drive/MobileControlButton.h"

#include <algorithm>

#include "platform/core/time.h"

namespace offroad {

void MobileControlButton::update() {
  Selectable::update();
  const float dt = time().unscaled_delta_time;
  input = held() ? std::min(1.f, input + sensitivity * dt) : std::max(0.f, input - gravity * dt);
}

void MobileControlButton::on_disable() {
  Selectable::on_disable();
  // A hidden control must not stay pressed.
  input = 0;
  held_by_code_ = false;
}

}  // namespace offroad
