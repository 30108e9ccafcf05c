#pragma once
// The steering-scheme selector (pause and settings panels): highlights the stored choice
// whenever the panel is shown and switches between the on-screen wheel and the arrows.
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class Button;

class controllerSwitch : public Component {
 public:
  std::vector<Handle<Button>> Controller;  // 0 = steering-wheel choice, 1 = arrows choice
  std::string Select;    // sprite of the highlighted choice
  std::string UnSelect;  // sprite of the other choice

  void on_enable() override;

  void ChangeControllerBtn(int i);
  void ChangeToStreeing();
  void ChangeToArrow();

 private:
  void apply_scheme(int scheme);
};

}  // namespace offroad
