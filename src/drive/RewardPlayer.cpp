/*
 * Keeps the first live object as Instance and has later ones destroyed; GiveReward also clears the
 * RewardedAd key, and does nothing without a prefs store.
 */
#include "drive/RewardPlayer.h"

#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"
#include "progress/game_prefs.h"

namespace offroad {

void RewardPlayer::awake() {
  if (Instance && Instance.get() != this) {
    engine().destroy(this);  // one reward object per run of a scene
    return;
  }
  Instance = this;
}

void RewardPlayer::GiveReward() {
  PrefsStore* prefs = progress::store(engine());
  if (!prefs) return;
  prefs->set_int(keys::RewardedAd, 0);
  prefs->set_int(keys::Coins, prefs->get_int(keys::Coins) + 1000);
}

}  // namespace offroad
