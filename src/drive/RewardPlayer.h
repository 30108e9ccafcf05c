#pragma once
// A single reward object: GiveReward adds 1000 to "Coins".
#include "platform/core/core.h"

namespace offroad {

class RewardPlayer : public Component {
 public:
  static inline Handle<RewardPlayer> Instance;

  void awake() override;
  void GiveReward();
};

}  // namespace offroad
