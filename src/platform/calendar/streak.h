#pragma once
// The streak rule of the daily reward calendar, apart from any screen: which day can be
// claimed now, which days of the round are already claimed, and how long until the next.
//
// Days are counted from the last claim in whole days of 24 hours (truncated), on the
// calendar's clock (the wall clock plus the calendar's own offset):
//   no claim recorded        day 1 is claimable
//   0 whole days             nothing; the next day opens 24 h after the claim
//   1 whole day              the day after the last claimed one (day 1 after the last day)
//   2 or more                the streak is broken: day 1 again
// A claim that lies in the calendar's future (the clock was set back) opens nothing until
// the clock has passed it by 24 hours again, so a prize is never paid twice.
#include <chrono>
#include <optional>

namespace offroad {

struct StreakState {
  int claimable_day = 0;    // 1..days, or 0 when nothing can be claimed now
  int claimed_through = 0;  // days 1..claimed_through of this round show as claimed
  int next_day = 1;         // the day that opens next (the claimable one when there is one)
  std::chrono::seconds until_next{0};  // 0 while a day is claimable
};

struct StreakInput {
  int days = 15;                                                  // days in a round
  std::optional<int> last_reward;                                 // "LastReward"
  std::optional<std::chrono::system_clock::time_point> last_claim;  // "LastRewardTime"
  std::chrono::system_clock::time_point now;                      // wall clock + offset
};

StreakState streak_state(const StreakInput& input);

}  // namespace offroad
