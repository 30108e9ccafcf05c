#pragma once
// The main menu's way into the garage: its button loads the garage scene.
#include "platform/core/core.h"

namespace offroad {

class GarageDoor : public Component {
 public:
  void OpenGarage();
};

}  // namespace offroad
