/*
 * Changes the stored coin balances, reading the old value, working out a bounded new one and
 * writing it back. The int balances are addressed by key and rest on the saturating helpers, while
 * the float one under keys::Money passes through held_money before each write. Refused purchases
 * return before anything is written.
 */
#include "progress/balance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"
#include "progress/progress_prefs.h"

namespace offroad::progress {

namespace {

constexpr float largest_money = 1e12f;  // well inside a float's exact-enough range for coins

float held_money(float value) {
  // NaN compares false with 0, so it becomes 0 like negative infinity; positive infinity becomes
  // the cap.
  if (!std::isfinite(value)) return value > 0 ? largest_money : 0.f;
  return std::clamp(value, 0.f, largest_money);
}

}  // namespace

int saturating_add(int a, int b) {
  int sum = 0;
  // A sum can overflow only when both numbers have the same sign, so the sign of b alone picks the
  // end.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return sum;
}

int saturating_multiply(int a, int b) {
  int product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) != (b < 0) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  return product;
}

int add_to_balance(PrefsStore& prefs, std::string_view key, int amount) {
  const int before = prefs.get_int(key);
  int after = saturating_add(before, amount);
  // Taking 80 from 50 gives -30, stored as 0. A balance already at -20 stays at -20, neither
  // lowered further nor lifted to 0.
  if (amount < 0 && after < 0) after = std::min(before, 0);  // taking coins never makes a debt
  prefs.set_int(key, after);
  return after;
}

bool spend_from_balance(PrefsStore& prefs, std::string_view key, int price) {
  const int balance = prefs.get_int(key);
  // A negative price would raise the balance. Past this check the result lies between 0 and the
  // old balance, so the subtraction cannot overflow.
  if (price < 0 || balance < price) return false;
  prefs.set_int(key, balance - price);
  return true;
}

float add_to_money(PrefsStore& prefs, float amount) {
  if (!std::isfinite(amount)) amount = 0;
  const float after = held_money(money(prefs) + amount);
  prefs.set_float(keys::Money, after);
  return after;
}

bool spend_money(PrefsStore& prefs, float price) {
  const float balance = money(prefs);
  if (!std::isfinite(price) || price < 0 || balance < price) return false;
  prefs.set_float(keys::Money, held_money(balance - price));
  return true;
}

}  // namespace offroad::progress
