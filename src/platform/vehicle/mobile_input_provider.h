#pragma once
// The vehicle input provider of one engine (a service). Every input source writes the
// driving inputs here each frame: the on-screen controls, the keyboard and the gamepad
// (set_gas, set_brake, set_steer, set_handbrake, set_boost: the last write wins). Vehicles
// with automatic input read them every physics step.
//
// Steering from the on-screen controls comes from one of two sources: the on-screen wheel
// (SteeringHandle true: its angle over its maximum angle) or the arrow buttons
// (SteeringHandle false: SteerButtons.Value, -1, 0 or +1). steer() adds that to the
// steering set directly (keyboard, gamepad) and clamps to -1..1.
//
//   MobileInputProvider& input = MobileInputProvider::install(engine);
//   MobileInputProvider::find(engine)->SteeringHandle = false;
#include "platform/core/core.h"

namespace offroad {

class MobileInputProvider {
 public:
  static MobileInputProvider& install(Engine& engine);
  static MobileInputProvider* find(Engine& engine);

  // --- Steering source ---
  bool SteeringHandle = true;  // true: the on-screen wheel; false: the arrow buttons
  struct SteerButtonsState {
    float Value = 0;  // -1 while left is held, +1 while right is held, 0 after release
  } SteerButtons;
  float steering_wheel_angle = 0;      // the on-screen wheel's angle now, degrees (+ right)
  float steering_wheel_max_angle = 180;

  // The on-screen brake button is held (the water spray stops while it is).
  bool brake_button_held = false;

  // --- Inputs any source writes ---
  void set_gas(float value);        // 0..1
  void set_brake(float value);      // 0..1
  void set_steer(float value);      // -1..1, added to the on-screen steering source
  void set_handbrake(float value);  // 0..1
  void set_boost(float value);      // 0..1
  void clear();                     // everything back to rest

  float gas() const { return gas_; }
  float brake() const { return brake_; }
  float handbrake() const { return handbrake_; }
  float boost() const { return boost_; }
  // The on-screen steering source alone: the wheel's angle over its maximum (when
  // SteeringHandle), else SteerButtons.Value.
  float steering_source() const;
  // What a vehicle steers with: direct steering plus the on-screen source, in -1..1.
  float steer() const;

  // --- The on-screen controls canvas ---
  // The controls' canvas object (MobileInputCanvas sets it). Enabling switches the object's
  // "Canvas" component when it has one, else the object itself.
  Handle<GameObject> canvas;
  void set_canvas_enabled(bool enabled);
  bool canvas_enabled() const;

 private:
  float gas_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0, boost_ = 0;
};

}  // namespace offroad
