// Coin balances stop at the ends of what a save holds instead of wrapping round, and a
// purchase never takes a balance below zero.
#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/prefs_store.h"
#include "progress/balance.h"
#include "progress/pref_keys.h"
#include "progress/progress_prefs.h"

namespace offroad::progress {
namespace {

constexpr int max_int = std::numeric_limits<int>::max();
constexpr int min_int = std::numeric_limits<int>::min();

TEST(Balance, PayOutsSaturateNearTheLargestBalance) {
  const struct {
    int balance, amount, expected;
  } cases[] = {
      {100, 150, 250},
      {max_int - 100, 150, max_int},  // a pay-out near 2^31
      {max_int, max_int, max_int},
      {50, -80, 0},                   // taking coins never makes a debt
      {-20, -5, -20},                 // a balance already below zero is not made worse
      {10, min_int, 0},
  };
  for (const auto& c : cases) {
    PrefsStore prefs;
    prefs.set_int(keys::Currency, c.balance);
    EXPECT_EQ(add_to_balance(prefs, keys::Currency, c.amount), c.expected) << c.balance << " + " << c.amount;
    EXPECT_EQ(prefs.get_int(keys::Currency), c.expected);
  }
  EXPECT_EQ(saturating_multiply(3, max_int / 2), max_int);  // the triple-coins reward
  EXPECT_EQ(saturating_multiply(-3, max_int / 2), min_int);
  EXPECT_EQ(saturating_add(min_int, -1), min_int);
}

TEST(Balance, APurchaseNeedsTheWholePriceAndNeverGoesNegative) {
  PrefsStore prefs;
  prefs.set_int(keys::Currency, 500);
  EXPECT_FALSE(spend_from_balance(prefs, keys::Currency, 501));
  EXPECT_FALSE(spend_from_balance(prefs, keys::Currency, -100));  // a negative price would pay out
  EXPECT_EQ(prefs.get_int(keys::Currency), 500);
  EXPECT_TRUE(spend_from_balance(prefs, keys::Currency, 500));
  EXPECT_EQ(prefs.get_int(keys::Currency), 0);

  EXPECT_EQ(money(prefs), MoneyAbsent);
  EXPECT_FALSE(spend_money(prefs, MoneyAbsent + 1));
  EXPECT_FALSE(spend_money(prefs, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(spend_money(prefs, 2500.f));
  EXPECT_EQ(money(prefs), MoneyAbsent - 2500.f);
  EXPECT_EQ(add_to_money(prefs, std::numeric_limits<float>::infinity()), MoneyAbsent - 2500.f);
  EXPECT_EQ(add_to_money(prefs, 3e38f), 1e12f);
  EXPECT_EQ(add_to_money(prefs, -3e38f), 0.f);
}

}  // namespace
}  // namespace offroad::progress
