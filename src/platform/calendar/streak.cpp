#include "platform/calendar/streak.h"

#include <algorithm>

namespace offroad {

using namespace std::chrono;

StreakState streak_state(const StreakInput& in) {
  const int days = std::max(in.days, 1);
  StreakState s;
  if (!in.last_claim) {
    s.claimable_day = s.next_day = 1;
    return s;
  }
  const int last = std::clamp(in.last_reward.value_or(0), 0, days);
  const auto elapsed = in.now - *in.last_claim;
  const auto whole_days = duration_cast<hours>(elapsed).count() / 24;  // truncated, as hours / 24
  const int after_last = last >= days ? 1 : last + 1;
  if (elapsed < hours(24)) {
    // Today's prize is taken (or the clock was set back before the claim): wait.
    s.claimed_through = last;
    s.next_day = after_last;
    s.until_next = duration_cast<seconds>(*in.last_claim + hours(24) - in.now);
    if (s.until_next < seconds(1)) s.until_next = seconds(1);
    return s;
  }
  if (whole_days == 1) {
    s.claimable_day = s.next_day = after_last;
    s.claimed_through = after_last == 1 ? 0 : last;
    return s;
  }
  s.claimable_day = s.next_day = 1;  // a day was missed
  return s;
}

}  // namespace offroad
