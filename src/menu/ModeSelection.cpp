/*
 * Everything shown here follows one stored number. RefreshLocks reads it afresh and switches the
 * buttons, overlays and video buttons to match, both at the start and after an unlock; a rewarded
 * video leads to UnlockMode, which stores the raised count before redrawing.
 */
#include "menu/ModeSelection.h"

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/custom_analytics.h"
#include "platform/ui/button.h"
#include "progress/progress.h"

namespace offroad {

void ModeSelection::start() { RefreshLocks(); }

void ModeSelection::RefreshLocks() {
  const int e = progress::get_int(engine(), keys::SelectedEnvIndex, 0);
  for (int i = 0; i <= e; ++i) {
    const auto index = static_cast<size_t>(i);
    if (index < Modes.size())
      if (Button* b = Modes[index].get()) b->set_interactable(true);
    if (index < locks.size())
      if (GameObject* lock = locks[index].get()) lock->set_active(false);
  }
  for (auto& video : Video)
    if (Button* b = video.get()) b->game_object().set_active(false);
  // A stored 0 shows Video[1] and a stored 1 shows Video[2]; from 2 on no video button is shown.
  if (e <= 1 && e + 1 >= 0 && static_cast<size_t>(e + 1) < Video.size())
    if (Button* b = Video[static_cast<size_t>(e + 1)].get()) b->game_object().set_active(true);
}

void ModeSelection::Watch_VIDEO_UnlockModes2() {
  // The reward may arrive after the panel is gone, so the callback looks it up through a handle.
  Handle<ModeSelection> self(this);
  guarded_ad_call(
      MediationHandler::find(engine()),
      [self](MediationHandler& m) {
        m.showRewardedVideoAd([self] {
          if (ModeSelection* panel = self.get()) panel->UnlockMode();
        });
      },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Reward not Available!"); });
}

void ModeSelection::UnlockMode() {
  progress::set_int(engine(), keys::SelectedEnvIndex, progress::get_int(engine(), keys::SelectedEnvIndex, 0) + 1);
  RefreshLocks();
}

}  // namespace offroad
