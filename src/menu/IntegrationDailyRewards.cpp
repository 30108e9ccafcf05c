/*
 * Turns a claimed calendar day into its prize by looking it up in a fixed table, then unlocking
 * vehicles, adding coins and writing the message, in that order. Vehicles are unlocked by calling
 * a main menu operation by name, so the table's strings must match registered operations.
 * Separately, a rewarded video moves the calendar forward without paying anything itself.
 */
#include "menu/IntegrationDailyRewards.h"

#include <array>

#include <fmt/format.h>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/custom_analytics.h"
#include "menu/FreeCoins.h"
#include "menu/MainMenuHandler.h"
#include "platform/calendar/daily_reward_calendar.h"
#include "platform/ui/text.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

namespace {

constexpr std::array<DailyPrize, 15> kPrizes = {{
    {100, "unlockjeepDay2", "You got 100 Coins"},
    {0, "unlockjeepDay2", "You Rewarded Fortuner"},
    {300, "", "You got 300 Coins"},
    {500, "", "You got 500 Coins"},
    {700, "", "You got 700 Coins"},
    {1000, "", "You got 1000 Coins"},
    {0, "unlockjeepDay7", "You Rewarded prado"},
    {1200, "", "You got 1200 Coins"},
    {1500, "", "You got 1500 Coins"},
    {1800, "unlockjeepDay10", "You got 1800 Coins"},
    {2100, "", "You got 2100 Coins"},
    {2500, "", "You got 2500 Coins"},
    {3000, "", "You got 3000 Coins"},
    {3500, "", "You got 3500 Coins"},
    {0, "unlockjeepDay15", "You Rewarded All vehicles"},
}};

}  // namespace

const DailyPrize* daily_prize(int day) {
  // Days count from 1 and the table from 0: day 10 reads entry 9, which is 1800 coins plus a
  // vehicle, while days 0 and 16 give null. The pointer refers to static data, so callers never
  // free it.
  if (day < 1 || day > static_cast<int>(kPrizes.size())) return nullptr;
  return &kPrizes[static_cast<size_t>(day - 1)];
}

void IntegrationDailyRewards::awake() {
  instance = this;
  mediationHandler = MediationHandler::find(engine());
}

void IntegrationDailyRewards::on_enable() {
  // The calendar covers the screen: no banner over it.
  guarded_ad_call(
      mediationHandler.get(), [](MediationHandler& m) { m.hideSmallBanner(); },
      [this](std::string_view what) { log(fmt::format("ex-{}", what), this); });
}

DailyRewardCalendar* IntegrationDailyRewards::the_calendar() {
  // An assigned calendar wins, then one on this object, then one below it. The result is kept, and
  // the search runs again only while the handle is empty; null means none was found.
  if (!calendar) {
    calendar = get_component<DailyRewardCalendar>();
    if (!calendar) calendar = game_object().get_component_in_children<DailyRewardCalendar>(true);
  }
  return calendar.get();
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  DailyRewardCalendar* cal = the_calendar();
  if (cal) log(fmt::format("GG >> Reward unit: {} amount: {}", cal->unit_of(day), cal->amount_of(day)), this);
  const DailyPrize* prize = daily_prize(day);
  if (!prize) return;
  log(fmt::format("Day {} prize claimed", day), this);
  // The two kinds of prize are independent: day 7 only unlocks, day 3 only pays, day 10 does both.
  // Nothing here remembers a claim, so each call for the same day pays its coins again.
  if (!prize->unlock.empty()) unlock_vehicles(prize->unlock);
  if (prize->coins > 0)
    progress::set_int(engine(), keys::Currency, progress::get_int(engine(), keys::Currency) + prize->coins);
  // The prize is already paid here, so a missing calendar or text costs only the message.
  if (cal)
    if (Text* text = cal->reward_text.get()) text->set_text(std::string(prize->message));
}

void IntegrationDailyRewards::NextDay_claim() {
  MediationHandler* ads = mediationHandler.get();
  if (!ads) return;
  bool ready = false;
  guarded_ad_call(
      ads,
      [&](MediationHandler& m) {
        // Readiness decides only whether the notice appears below; the video is requested either
        // way.
        ready = m.IsRewardedInterstitialAdReady();
        // The video can outlast this panel, so the callback holds a handle; if the panel is gone,
        // the day does not advance.
        Handle<IntegrationDailyRewards> self(this);
        m.showRewardedVideoAd([self] {
          if (IntegrationDailyRewards* me = self.get()) me->NextDay();
        });
      },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Reward not Available!"); });
  if (!ready) show_for_three_seconds(*this, Video_loading);
}

void IntegrationDailyRewards::NextDay() {
  if (DailyRewardCalendar* cal = the_calendar()) cal->advance_one_day();
}

// The showroom owns the vehicles: its controller marks them owned.
void IntegrationDailyRewards::unlock_vehicles(std::string_view operation) {
  MainMenuHandler* menu = MainMenuHandler::Instance(engine());
  if (!menu) {
    log_error(fmt::format("GG >> no MainMenuHandler to call {}", operation), this);
    return;
  }
  std::string error;
  // A failed call is only logged, so the claim still goes on to its coins and message.
  if (!engine().registry().call(*menu, operation, {}, &error)) log_error(error, this);
}

}  // namespace offroad
