#pragma once
// The steering-scheme selector on the pause and settings panels: highlights the stored
// choice when shown and switches between the on-screen wheel and the arrow buttons.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class controllerSwitch : public Component {
 public:
  std::vector<Handle<GameObject>> Controller;  // 0 = steering-wheel choice, 1 = arrows choice
  std::string Select;    // sprite of the highlighted choice
  std::string UnSelect;  // sprite of the other choice

  void on_enable() override;

  void ChangeControllerBtn(int i);
  void ChangeToStreeing();
  void ChangeToArrow();
};

}  // namespace offroad
