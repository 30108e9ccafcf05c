#pragma once
// The three full-screen formats (interstitial, rewarded, rewarded interstitial) share how
// they are shown: over the whole game, with the creative, a countdown and a close button,
// while game time and sound stand still (see AdPresenter). The events differ per format;
// this base tells the presenter what happened and the format raises its own events.
#include "platform/ads_sdk/ad_object.h"

namespace offroad {

class FullScreenAd : public AdObject {
 public:
  // Rewarded formats pay out when the countdown ends; an interstitial's close button
  // appears then instead.
  virtual bool rewarded() const = 0;

  // --- Called by the presenter (main thread) ---
  virtual void presented() = 0;                     // on screen now
  virtual void present_failed(const AdError&) = 0;  // could not be shown
  virtual void countdown_finished() = 0;            // watched to the end
  virtual void closed_by_player() = 0;              // the close button
  void clicked();                                   // the creative was tapped

 protected:
  using AdObject::AdObject;
  // Puts a loaded ad on screen (main thread); false (and present_failed) when it cannot be.
  bool present();
};

}  // namespace offroad
