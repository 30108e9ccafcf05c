#pragma once
// The game's side of the daily reward calendar: pays the prize of the claimed day (coins
// into "Currency", vehicles of the showroom) and puts the prize's message in the
// calendar's reward text; its watch-a-video button moves the calendar on by a day.
// Sits on the calendar panel (the main menu's Daly_Reward).
#include <string_view>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class DailyRewardCalendar;
class MediationHandler;

struct DailyPrize {
  int coins = 0;
  // The showroom's operation that marks the prize vehicle owned: unlockjeepDay2 (vehicle
  // 1), unlockjeepDay7 (vehicle 8), unlockjeepDay10 (vehicle 3), unlockjeepDay15 (all).
  std::string_view unlock;
  std::string_view message;
};

// The prize of a calendar day (1..15); nothing (and no message) for any other day.
const DailyPrize* daily_prize(int day);

class IntegrationDailyRewards : public Component {
 public:
  static inline Handle<IntegrationDailyRewards> instance;

  Handle<MediationHandler> mediationHandler;
  std::vector<Handle<GameObject>> Videos;  // declared; not used
  Handle<GameObject> Video_loading;        // shown for 3 s when no video can be shown
  Handle<DailyRewardCalendar> calendar;    // empty: the one on this object or below

  void OnClaimPrizeDailyRewards(int day);
  void NextDay_claim();
  void NextDay();

  void awake() override;
  void on_enable() override;

 private:
  DailyRewardCalendar* the_calendar();
  void unlock_vehicles(std::string_view operation);
};

}  // namespace offroad
