/*
 * Keeps the values of the on-screen driving controls and combines the steering ones into a single
 * number. The setters bring values into range as they are stored, while the public wheel and
 * button fields are brought into range when read. The canvas can be switched without touching any
 * of these values.
 */
#include "platform/vehicle/mobile_input_provider.h"

#include <algorithm>
#include <cmath>

namespace offroad {

namespace {
// NaN would pass straight through std::clamp, so a value that is not finite counts as 0.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
float signed_unit(float v) { return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f; }
}  // namespace

MobileInputProvider& MobileInputProvider::install(Engine& engine) {
  if (MobileInputProvider* existing = find(engine)) return *existing;
  return engine.services().add(std::make_unique<MobileInputProvider>());
}

MobileInputProvider* MobileInputProvider::find(Engine& engine) { return engine.services().get<MobileInputProvider>(); }

void MobileInputProvider::set_gas(float value) { gas_ = unit(value); }
void MobileInputProvider::set_brake(float value) { brake_ = unit(value); }
void MobileInputProvider::set_steer(float value) { steer_ = signed_unit(value); }
void MobileInputProvider::set_handbrake(float value) { handbrake_ = unit(value); }
void MobileInputProvider::set_boost(float value) { boost_ = unit(value); }

// Zeroes the wheel and the buttons as well, since steer() adds them to the stored value.
void MobileInputProvider::clear() {
  gas_ = brake_ = steer_ = handbrake_ = boost_ = 0;
  SteerButtons.Value = 0;
  steering_wheel_angle = 0;
  brake_button_held = false;
}

float MobileInputProvider::steering_source() const {
  if (SteeringHandle) {
    // The on-screen wheel: its angle over how far it turns (a wheel that cannot turn steers nothing).
    if (!(steering_wheel_max_angle > 0)) return 0;
    // An angle of 90 with a maximum of 180 gives 0.5; past the maximum it stays at 1 or -1.
    return signed_unit(steering_wheel_angle / steering_wheel_max_angle);
  }
  return signed_unit(SteerButtons.Value);
}

// The sum can leave the range, so it is clamped again: 0.75 set directly plus 0.5 from the wheel
// gives 1.
float MobileInputProvider::steer() const { return signed_unit(steer_ + steering_source()); }

namespace {
Component* canvas_component(GameObject& o) { return o.get_component("Canvas"); }
}  // namespace

void MobileInputProvider::set_canvas_enabled(bool enabled) {
  GameObject* o = canvas.get();
  if (!o) return;
  // With a Canvas component only that is switched, and the object stays active.
  if (Component* c = canvas_component(*o))
    c->set_enabled(enabled);
  else
    o->set_active(enabled);
}

bool MobileInputProvider::canvas_enabled() const {
  GameObject* o = canvas.get();
  if (!o) return false;
  if (Component* c = canvas_component(*o)) return c->enabled() && o->active_in_hierarchy();
  return o->active_in_hierarchy();
}

}  // namespace offroad
