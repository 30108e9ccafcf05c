#pragma once
// The arrow-button steering source. The left and right arrow buttons' press and release
// bindings call these operations, which set the vehicle input provider's
// SteerButtons.Value: -1 while left is held, +1 while right is held, 0 after a release
// (the last press or release wins, so releasing right while left is still held gives 0).
#include "platform/core/core.h"

namespace offroad {

class SteerButtons : public Component {
 public:
  void LeftPressed();
  void LeftReleased();
  void RightPressed();
  void RightReleased();

  // The provider's current arrow value (0 when the engine has no input provider).
  static float Value(Engine& engine);

 private:
  void set_value(float value);
};

}  // namespace offroad
