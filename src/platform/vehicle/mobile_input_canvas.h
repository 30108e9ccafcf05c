#pragma once
// Marks the on-screen driving controls' canvas: on awake it becomes the
// MobileInputProvider's canvas, which game code switches off at the finish and during the
// camera's intro.
#include "platform/core/core.h"

namespace offroad {

class MobileInputCanvas : public Component {
 public:
  void awake() override;
  void on_destroy() override;
};

}  // namespace offroad
