#pragma once
// Every change to a coin balance ("Currency", the garage's "Money", rewards and purchases)
// goes through these, so a balance near the largest number a save can hold stops there
// instead of wrapping round to a negative one, and a purchase never leaves it below zero.
#include <cstdint>
#include <string_view>

namespace offroad {

class PrefsStore;

namespace progress {

// a + b, held at the int range's ends instead of overflowing.
int saturating_add(int a, int b);
// a * b, the same.
int saturating_multiply(int a, int b);

// Adds `amount` (a pay-out or reward; negative amounts take coins away, never below zero)
// to the int balance `key` and returns the new balance. Writes it to the store.
int add_to_balance(PrefsStore& prefs, std::string_view key, int amount);
// Takes `price` from the int balance `key` when it holds at least that much; false (and
// nothing changed) otherwise, or when the price is negative.
bool spend_from_balance(PrefsStore& prefs, std::string_view key, int price);

// The same for the garage's float balance "Money" (absent reads as MoneyAbsent): finite,
// never negative, never beyond the largest whole float a save should hold.
float add_to_money(PrefsStore& prefs, float amount);
bool spend_money(PrefsStore& prefs, float price);

}  // namespace progress
}  // namespace offroad
