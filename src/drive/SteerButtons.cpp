/*
 * Writes the steering value straight into the vehicle input provider and keeps no copy, so Value
 * reads what the provider holds now. Without a provider, presses and releases have no effect.
 */
#include "drive/SteerButtons.h"

#include "platform/vehicle/mobile_input_provider.h"

namespace offroad {

void SteerButtons::set_value(float value) {
  if (MobileInputProvider* provider = MobileInputProvider::find(engine())) provider->SteerButtons.Value = value;
}

void SteerButtons::LeftPressed() { set_value(-1); }
void SteerButtons::LeftReleased() { set_value(0); }
void SteerButtons::RightPressed() { set_value(1); }
void SteerButtons::RightReleased() { set_value(0); }

float SteerButtons::Value(Engine& engine) {
  MobileInputProvider* provider = MobileInputProvider::find(engine);
  return provider ? provider->SteerButtons.Value : 0.f;
}

}  // namespace offroad
