#pragma once
// A loading bar for a transition scene: fills over 10 s of game time (half full at 5 s)
// and then opens the main menu (build index 1).
#include "platform/core/core.h"

namespace offroad {

class Image;

class SplashLoading : public Component {
 public:
  Handle<Image> Loadingbar;
  float startTime = 0;
  bool activated = false;  // set after 5 s

  static constexpr float kSeconds = 10;

  void start() override;

 private:
  Sequence Fill();
};

}  // namespace offroad
