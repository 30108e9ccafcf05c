#pragma once
// An on-screen hold control of the driving controls (gas, brake, handbrake, boost...):
// reports how far it is pressed, 0..1. While held (by a finger, the mouse, or a key mapped
// to it through a ControlBinding) the amount rises at `sensitivity` per second; released,
// it falls at `gravity` per second. A gradual gas pedal uses a low sensitivity.
#include "platform/ui/selectable.h"

namespace offroad {

class MobileControlButton : public Selectable {
 public:
  float sensitivity = 25;  // per second while held (25: full in 0.04 s)
  float gravity = 25;      // per second after release
  float input = 0;         // the pressed amount now

  void update() override;
  void on_disable() override;

  // Held by code (tests, the panel's own logic); ORed with the pointer state.
  void set_held(bool held) { held_by_code_ = held; }
  bool held() const { return held_by_code_ || is_pressed(); }

 private:
  bool held_by_code_ = false;
};

}  // namespace offroad
