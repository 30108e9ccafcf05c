#pragma once
// The back key (Escape on the desktop). On its own it quits the application. Given an exit
// flow (the menu's "exit?" dialog) the first press opens that instead, and a press while
// the dialog is up quits.
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui_binding.h"

namespace offroad {

class Quit : public Component {
 public:
  std::vector<UiBinding> exit_flow;  // e.g. MainMenuHandler.ExitAd
  Handle<GameObject> exit_panel;     // the dialog the flow opens

  void update() override;
  void awake() override;
};

}  // namespace offroad
