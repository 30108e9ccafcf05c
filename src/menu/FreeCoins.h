#pragma once
// The free-coins button: a watched rewarded video pays 500 coins.
#include "platform/core/core.h"

namespace offroad {

class MediationHandler;

class FreeCoins : public Component {
 public:
  static constexpr int kCoinsPerVideo = 500;
  static inline Handle<FreeCoins> Instance;

  Handle<MediationHandler> mediationHandler;
  Handle<GameObject> Message_loading;  // "video not available", shown for 3 s
  Handle<GameObject> Quality_loading;  // declared; not used

  void OnPress_RewardedVideo();
  void GetCoins();

  void awake() override;
};

// Shows `overlay` now and hides it after 3 s of real time (a sequence of `owner`).
void show_for_three_seconds(Component& owner, Handle<GameObject> overlay);

}  // namespace offroad
