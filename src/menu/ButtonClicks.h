#pragma once
// Keeps a button from being pressed twice in a row: after a click it is locked for
// timeToWait seconds of game time.
#include "platform/core/core.h"

namespace offroad {

class Button;

class ButtonClicks : public Component {
 public:
  Handle<Button> btn;
  float timeToWait = 0.35f;

  void ClickButton();
  void ReEnableButton();

  void awake() override;
  void start() override;

 private:
  bool pending_ = false;
};

}  // namespace offroad
