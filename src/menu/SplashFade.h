#pragma once
// The splash image's fades, played once when enabled (the first scene enables it when the
// splash starts): the company image fades in over 1 s, stays, and fades out in its last
// second; after a second of dark the title image fades in and stays until the menu opens.
// It drives the alpha of the image's canvas group in game time.
#include "platform/core/core.h"

namespace offroad {

class CanvasGroup;

class SplashFade : public Component {
 public:
  Handle<CanvasGroup> target;
  float fade_seconds = 1;
  float company_seconds = 10;  // the company image's time on screen, fades included
  float gap_seconds = 1;       // dark between the two images

  void on_enable() override;
  void update() override;

  // The alpha at `seconds` after the splash started.
  float alpha_at(float seconds) const;

 private:
  double started_at_ = 0;
};

}  // namespace offroad
