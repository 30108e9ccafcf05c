// The daily reward panel as a player uses it: claim the day's prize, come back the next
// day, miss a day, watch a video to move on a day, and take free coins.
#include "rewards_fixture.h"

namespace offroad::test {
namespace {

constexpr const char* kClaim = "Canvas/Daly_Reward/Card/Claim";
constexpr const char* kRewardText = "Canvas/Daly_Reward/Card/RewardText";
constexpr const char* kCountdown = "Canvas/Daly_Reward/Card/Countdown";

std::string tile(int day) { return "Canvas/Daly_Reward/Card/Tiles/Day" + std::to_string(day); }

TEST_F(RewardsTest, ClaimDayOneThenComeBackTheNextDayForDayTwo) {
  open();
  // The later tile lookups build their paths from day numbers starting at 1, so a wrong tile count
  // ends the test here before they can mislead.
  ASSERT_EQ(at("Canvas/Daly_Reward/Card/Tiles")->children().size(), 15u);
  EXPECT_TRUE(active(tile(1)));
  EXPECT_EQ(text(tile(1) + "/Day"), "Day 1");
  EXPECT_EQ(calendar().look_of(1), TileLook::Claimable);
  EXPECT_EQ(calendar().look_of(2), TileLook::Locked);
  EXPECT_TRUE(active(tile(2) + "/Lock"));
  EXPECT_EQ(text(kCountdown), "Claim your reward!");

  click(kClaim);
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(text(kRewardText), "You got 100 Coins");
  EXPECT_EQ(prefs().get_int("LastReward"), 1);
  // The clock starts at 09:00:00 and open() runs one frame of 1/60 s. The stored text cuts
  // 0.01666… off after seven decimals; rounding would have ended it in 7.
  EXPECT_EQ(prefs().get_string("LastRewardTime"), "2026-03-01T09:00:00.0166666+00:00");  // one frame in
  EXPECT_EQ(calendar().look_of(1), TileLook::Claimed);
  EXPECT_TRUE(active(tile(1) + "/Check"));
  // click() runs one more frame after the claim, so slightly less than 24 h is left and the whole
  // seconds shown are already 23:59:59.
  EXPECT_EQ(text(kCountdown), "Next reward in 23:59:59");

  // Again the same day: refused, nothing paid.
  click(kClaim);
  // The second click reached the button, because click() fails the test when the driver refuses
  // one. The calendar is therefore what turns the claim down, and the button stays usable after a
  // claim.
  EXPECT_EQ(coins(), 100);
  EXPECT_TRUE(log.contains(DailyRewardCalendar::kRefusal));

  advance(24 * 3600);
  EXPECT_EQ(calendar().look_of(2), TileLook::Claimable);
  click(kClaim);
  EXPECT_EQ(text(kRewardText), "You Rewarded Fortuner");
  // Day 2 gives a vehicle, so the balance stays at the 100 coins from day 1.
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(prefs().get_int("LastReward"), 2);
}

// Walks one unbroken streak from day 3 to day 15. The wallet keeps filling along the way, so each
// prize is measured as the difference across its own claim.
TEST_F(RewardsTest, EveryDayPaysItsPrizeAndShowsItsMessage) {
  struct Prize {
    int day, coins;
    const char* message;
  };
  const Prize table[] = {{3, 300, "You got 300 Coins"},   {4, 500, "You got 500 Coins"},   {5, 700, "You got 700 Coins"},
                         {6, 1000, "You got 1000 Coins"}, {7, 0, "You Rewarded prado"},   {8, 1200, "You got 1200 Coins"},
                         {9, 1500, "You got 1500 Coins"}, {10, 1800, "You got 1800 Coins"}, {11, 2100, "You got 2100 Coins"},
                         {12, 2500, "You got 2500 Coins"}, {13, 3000, "You got 3000 Coins"}, {14, 3500, "You got 3500 Coins"},
                         {15, 0, "You Rewarded All vehicles"}};
  prefs().set_int("LastReward", 2);
  // This is 25 h before the fixture's start time: more than the 24 h wait and less than the 48 h
  // that would lose the streak, so day 3 is due on opening.
  prefs().set_string("LastRewardTime", "2026-02-28T08:00:00.0000000+00:00");
  open();
  for (const Prize& p : table) {
    // Stops at the first wrong day, since each later row depends on the claim before it.
    ASSERT_EQ(calendar().claimable_day(), p.day);
    int before = coins();
    click(kClaim);
    EXPECT_EQ(coins() - before, p.coins) << "day " << p.day;
    EXPECT_EQ(text(kRewardText), p.message) << "day " << p.day;
    EXPECT_TRUE(log.contains("Day " + std::to_string(p.day) + " prize claimed"));
    // Just over 24 h have passed since the claim by the next pass, which makes the following day
    // due and keeps the streak alive.
    advance(24 * 3600);
  }
  // After the last day the round starts again.
  EXPECT_EQ(calendar().claimable_day(), 1);
  // The new round also clears the claimed marks, so day 15 is locked again and not shown as
  // claimed.
  EXPECT_EQ(calendar().look_of(15), TileLook::Locked);
}

// The far edge of the claim window: with a full 48 h since the last claim the streak of 5 is
// dropped, whereas the 25 h used in the test above carries it on. The claim then writes 1 over the
// stored 5.
TEST_F(RewardsTest, MissingADayOffersDayOneAgain) {
  prefs().set_int("LastReward", 5);
  prefs().set_string("LastRewardTime", "2026-02-27T09:00:00.0000000+00:00");  // 48 h before
  open();
  EXPECT_EQ(calendar().claimable_day(), 1);
  // Day 1 is left out because it is the claimable one; days 2 to 5 had been claimed and must lose
  // that look.
  for (int day = 2; day <= 5; ++day) EXPECT_EQ(calendar().look_of(day), TileLook::Locked) << day;
  click(kClaim);
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(prefs().get_int("LastReward"), 1);
}

TEST_F(RewardsTest, AVideoRightAfterAClaimOpensTheNextDay) {
  ScriptedMediationHandler& ads = add_ad_facade();
  ads.rewarded_interstitial_ready = true;
  open();
  // While a prize is still waiting the video button is disabled. The click two lines down succeeds
  // only because the claim in between enables it.
  EXPECT_FALSE(at("Canvas/Daly_Reward/Card/NextDay")->get_component<Button>()->interactable());
  click(kClaim);
  click("Canvas/Daly_Reward/Card/NextDay");
  EXPECT_EQ(calendar().claimable_day(), 2);
  // The video moves the day on through a stored offset of 24 hours; the test's clock itself has
  // not been touched.
  EXPECT_EQ(prefs().get_int("DebugTime"), 24);
  click(kClaim);
  EXPECT_EQ(text(kRewardText), "You Rewarded Fortuner");
  // The offset holds: the day after is 24 h after that claim.
  advance(23 * 3600);
  // A result of 0 means no day is due. At 23 h after the day 2 claim it is still 0, and one more
  // hour makes day 3 due.
  EXPECT_EQ(calendar().claimable_day(), 0);
  advance(3600);
  EXPECT_EQ(calendar().claimable_day(), 3);
}

TEST_F(RewardsTest, NoVideoReadyMovesNothingOnAndSaysSo) {
  // The facade is present but its ready flag is left unset, unlike in the test above, so the
  // request finds no video.
  ScriptedMediationHandler& ads = add_ad_facade();
  open();
  click(kClaim);
  click("Canvas/Daly_Reward/Card/NextDay");
  EXPECT_EQ(calendar().claimable_day(), 0);
  EXPECT_EQ(prefs().get_int("DebugTime"), 0);
  EXPECT_TRUE(active("Canvas/Daly_Reward/VideoNotAvailable"));
  play->wait(3.1);
  EXPECT_FALSE(active("Canvas/Daly_Reward/VideoNotAvailable"));
  // A lower bound, so that further load requests do not matter as long as one was made.
  EXPECT_GE(ads.count("LoadRewardedInterstitial"), 1);
}

TEST_F(RewardsTest, ClockSetBackOrABrokenClaimTimeNeverPaysTwice) {
  open();
  click(kClaim);
  play->set_clock("2026-02-25T09:00:00Z");  // four days back
  // The calendar needs a frame to take in the changed clock.
  play->frames(1);
  EXPECT_EQ(calendar().claimable_day(), 0);
  click(kClaim);
  EXPECT_EQ(coins(), 100);
  // The claim now lies 4 × 24 = 96 h ahead, and the 24 h wait after it makes 120 h. The frames run
  // since bring that just under, to 119:59. Searching at position 0 accepts a match only at the
  // start, and the seconds are left open.
  EXPECT_EQ(text(kCountdown).rfind("Next reward in 119:59:", 0), 0u) << text(kCountdown);  // back to the claim, then a day

  // A stored time that is not one counts as a claim made now; the streak goes on tomorrow.
  prefs().set_string("LastRewardTime", "not a time");
  play->frames(1);
  EXPECT_EQ(calendar().claimable_day(), 0);
  // The frame replaced the unreadable text with a valid time, which is what lets the 24 h wait
  // below run out.
  EXPECT_TRUE(parse_iso8601(prefs().get_string("LastRewardTime")));
  EXPECT_EQ(prefs().get_int("LastReward"), 1);
  advance(24 * 3600);
  EXPECT_EQ(calendar().claimable_day(), 2);
  prefs().set_int("LastRewardTime", 7);  // the wrong type altogether
  play->frames(1);
  // Day 2 was due a moment ago. The number stored under the same key is handled like the bad text,
  // as a claim made now, so the wait starts over.
  EXPECT_EQ(calendar().claimable_day(), 0);
}

TEST_F(RewardsTest, FreeCoinsPayFiveHundredAVideo) {
  ScriptedMediationHandler& ads = add_ad_facade();
  ads.rewarded_interstitial_ready = true;
  open();
  click("Canvas/Daly_Reward/Card/FreeCoins");
  click("Canvas/Daly_Reward/Card/FreeCoins");
  // Two watched videos at 500 each.
  EXPECT_EQ(coins(), 1000);
  // A video that is not watched to its end pays nothing.
  ads.pay_out_at_once = false;
  click("Canvas/Daly_Reward/Card/FreeCoins");
  EXPECT_EQ(coins(), 1000);
}

TEST_F(RewardsTest, FreeCoinsWithoutAdsShowTheNotAvailableMessageForThreeSeconds) {
  open();
  click("Canvas/Daly_Reward/Card/FreeCoins");
  EXPECT_TRUE(active("Canvas/Daly_Reward/CoinsNotAvailable"));
  // The message is checked on both sides of three seconds: still shown after 2.8 s, gone after 3.1
  // s.
  play->wait(2.8);
  EXPECT_TRUE(active("Canvas/Daly_Reward/CoinsNotAvailable"));
  play->wait(0.3);
  EXPECT_FALSE(active("Canvas/Daly_Reward/CoinsNotAvailable"));
  EXPECT_EQ(coins(), 0);
}

TEST_F(RewardsTest, OpeningThePanelHidesTheBanner) {
  ScriptedMediationHandler& ads = add_ad_facade();
  // The scene builder reads this flag while loading, so it has to be set before open().
  daily_active = false;
  open();
  // Counted after opening, so that only the call caused by activating the panel makes the
  // difference.
  int before = ads.count("HideSmallBannerEvent");
  at("Canvas/Daly_Reward")->set_active(true);
  EXPECT_EQ(ads.count("HideSmallBannerEvent"), before + 1);
}

}  // namespace
}  // namespace offroad::test

#include "menu/MainMenuHandler.h"
#include "menu/PlayerCars.h"
#include "progress/constants.h"

namespace offroad::test {
namespace {

// In the main menu the vehicle prizes go through the showroom: day 1 and day 2 give
// vehicle 1, day 7 vehicle 8, day 10 vehicle 3 and day 15 every vehicle.
class MenuDailyRewardsTest : public RewardsTest {
 protected:
  // The base fixture's reset does not cover PlayerCars, the menu handler pointer or GamePlay, so
  // this class clears them itself. Its destructor runs before the base one, while the app still
  // exists.
  MenuDailyRewardsTest() { PlayerCars::Forget(); }
  ~MenuDailyRewardsTest() override {
    PlayerCars::Forget();
    MainMenuHandler::instance = nullptr;
    Constants::GamePlay = false;
  }
  // Opens the menu with the day after last_claimed_day due: the stored claim is 25 h old, so
  // passing 6 offers day 7. Passing 0 leaves the prefs empty, as on a first launch, and offers day
  // 1.
  void open_menu_at(int last_claimed_day) {
    if (last_claimed_day > 0) {
      prefs().set_int("LastReward", last_claimed_day);
      prefs().set_string("LastRewardTime", "2026-02-28T08:00:00.0000000+00:00");
    }
    Constants::GamePlay = true;  // back from a drive: the panel opens by itself
    StepResult r = play->load_scene("MainMenu");
    ASSERT_TRUE(r) << r.message;
    play->frames(2);
    ASSERT_TRUE(active("Canvas/Daly_Reward"));
  }
  bool owned(int index) { return PlayerCars::Instance(engine()).IsOwned(engine(), index); }
};

TEST_F(MenuDailyRewardsTest, DayOneGivesVehicleOneAndCoins) {
  open_menu_at(0);
  ASSERT_FALSE(owned(1));
  click("Canvas/Daly_Reward/Card/Claim");
  EXPECT_TRUE(owned(1));
  EXPECT_EQ(coins(), 100);
}

TEST_F(MenuDailyRewardsTest, DaySevenWithItsVehicleOwnedShowsTheMessageAndChangesNothingElse) {
  PlayerCars& cars = PlayerCars::Instance(engine());
  // Ownership is stored under the vehicle's copy name followed by "Owned", and is written before
  // the menu loads so the prize meets a vehicle already owned.
  prefs().set_int(cars.CopyName(8) + "Owned", 1);
  open_menu_at(6);
  click("Canvas/Daly_Reward/Card/Claim");
  EXPECT_EQ(text("Canvas/Daly_Reward/Card/RewardText"), "You Rewarded prado");
  EXPECT_TRUE(owned(8));
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(owned(3));
}

TEST_F(MenuDailyRewardsTest, DayFifteenOwnsEveryVehicle) {
  open_menu_at(14);
  click("Canvas/Daly_Reward/Card/Claim");
  PlayerCars& cars = PlayerCars::Instance(engine());
  // Makes sure the loop reaches at least vehicle 8, the highest single prize, and cannot pass on
  // an empty list.
  ASSERT_GT(cars.count(), 8);
  for (int i = 0; i < cars.count(); ++i) EXPECT_TRUE(owned(i)) << "vehicle " << i;
  EXPECT_EQ(text("Canvas/Daly_Reward/Card/RewardText"), "You Rewarded All vehicles");
}

}  // namespace
}  // namespace offroad::test
