#pragma once
// The banner components of the game's screens. Each finds the ad facade when it wakes
// and works without one.
//   Small_Banner          shows the small banner at the top when enabled
//   Small_BannerGamePlay  checks for the facade when enabled and shows nothing
//   Medium_Banner         shows the medium banner at the bottom-left while enabled
//   MediumBannerHandler   the same, also from Mediumbanner() (a button or an animation)
#include "ads/MediationHandler.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace offroad {

class Small_Banner : public Component {
 public:
  Handle<MediationHandler> mediationHandler;
  void awake() override;
  void on_enable() override { ShowBanner(); }
  void ShowBanner();
};

class Small_BannerGamePlay : public Component {
 public:
  Handle<MediationHandler> mediationHandler;
  void awake() override;
  void on_enable() override { ShowBanner(); }
  void ShowBanner();
};

class Medium_Banner : public Component {
 public:
  Handle<MediationHandler> mediationHandler;
  void awake() override;
  void on_enable() override { Show_MedBanner(); }
  void on_disable() override;
  void Show_MedBanner();
};

class MediumBannerHandler : public Component {
 public:
  Handle<MediationHandler> mediationHandler;
  void awake() override;
  void on_enable() override { Mediumbanner(); }
  void on_disable() override;
  void Mediumbanner();
};

}  // namespace offroad
