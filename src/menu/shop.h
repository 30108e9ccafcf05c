#pragma once
// The level page's companion: each time the page opens it asks the menu to load an
// interstitial, so one is ready for the page's transitions.
#include "platform/core/core.h"

namespace offroad {

class shop : public Component {
 public:
  static inline Handle<shop> Instance;

  void awake() override;
  void on_enable() override;
};

}  // namespace offroad
