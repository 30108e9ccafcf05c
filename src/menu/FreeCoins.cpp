/*
 * Adds a fixed coin reward to the stored balance once the ad facade reports a rewarded video
 * finished, and briefly shows a notice when none can be offered. A button press asks the facade,
 * whose callback pays through GetCoins. The timed notice is a free function, so other menu
 * components share it.
 */
#include "menu/FreeCoins.h"

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/custom_analytics.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

namespace {

Sequence hide_after_three_seconds(Handle<GameObject> overlay) {
  if (GameObject* o = overlay.get()) o->set_active(true);
  co_await wait_seconds_realtime(3);
  // The handle is resolved again because the overlay can be destroyed during the wait.
  if (GameObject* o = overlay.get()) o->set_active(false);
}

}  // namespace

void show_for_three_seconds(Component& owner, Handle<GameObject> overlay) {
  if (overlay) owner.start_sequence(hide_after_three_seconds(overlay));
}

void FreeCoins::awake() {
  Instance = this;
  mediationHandler = MediationHandler::find(engine());
}

void FreeCoins::OnPress_RewardedVideo() {
  MediationHandler* ads = mediationHandler.get();
  if (!ads) {
    show_for_three_seconds(*this, Message_loading);
    return;
  }
  // With no video ready nothing is paid; the player is told, and one is asked for.
  bool ready = false;
  guarded_ad_call(
      ads,
      [&](MediationHandler& m) {
        ready = m.IsRewardedInterstitialAdReady();
        // Paid even when the menu is gone by the time the video ends.
        Handle<FreeCoins> self(this);
        // The engine is taken now, since the callback cannot ask a destroyed component for it.
        Engine* game = &engine();
        m.showRewardedVideoAd([self, game] {
          if (FreeCoins* me = self.get()) me->GetCoins();
          else progress::set_int(*game, keys::Currency, progress::get_int(*game, keys::Currency) + kCoinsPerVideo);
        });
      },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Reward not Available!"); });
  if (!ready) show_for_three_seconds(*this, Message_loading);
}

void FreeCoins::GetCoins() {
  // A balance of 1200 becomes 1700.
  progress::set_int(engine(), keys::Currency, progress::get_int(engine(), keys::Currency) + kCoinsPerVideo);
}

}  // namespace offroad
