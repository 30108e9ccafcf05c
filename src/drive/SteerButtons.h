#pragma once
// The arrow-button steering source: the left and right arrow buttons set a process-wide
// value (-1, 0 or +1) that the vehicle input provider reads when the arrows scheme is on.
// Put on each arrow button: `direction` -1 for left, +1 for right; the button's press and
// release bindings call Pressed and Released.
#include "platform/core/core.h"

namespace offroad {

class SteerButtons : public Component {
 public:
  // Current arrow steering: -1 while left is held, +1 while right is held, 0 after release
  // (the last press or release wins).
  static inline float Value = 0;

  int direction = 0;  // -1 left arrow, +1 right arrow

  void LeftPressed() { Value = -1; }
  void LeftReleased() { Value = 0; }
  void RightPressed() { Value = 1; }
  void RightReleased() { Value = 0; }
  // The button's own direction.
  void Pressed();
  void Released() { Value = 0; }
  void on_disable() override;
};

}  // namespace offroad
