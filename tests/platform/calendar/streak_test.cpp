// The daily streak and the clock it counts on: which day opens when, and the stored form
// of the claim moment.
#include <gtest/gtest.h>

#include "platform/calendar/streak.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"

namespace offroad {
namespace {

using namespace std::chrono;

// A literal that does not parse fails here at value(), so a typing error cannot pass for a moment
// in time.
system_clock::time_point at(const char* iso) { return parse_iso8601(iso).value(); }

TEST(Streak, OpensDaysByWholeDaysSinceTheLastClaim) {
  const auto claim = at("2026-03-01T09:00:00Z");
  // One row: the stored day, the hours from the claim to now, and the three results expected for a
  // round of 15 days.
  struct Case {
    const char* what;
    std::optional<int> last;
    hours since;
    int claimable, claimed_through, next;
  };
  // Under 24 h nothing opens, from 24 h up to 48 h the next day does, and from 48 h the round
  // starts again at day 1. A stored day that is absent or outside the round also starts again. A
  // clock behind the claim counts as the same day, however far back it is.
  const Case cases[] = {
      {"same day", 3, hours(0), 0, 3, 4},
      {"23 h later", 3, hours(23), 0, 3, 4},
      {"a day later", 3, hours(24), 4, 3, 4},
      {"47 h later", 3, hours(47), 4, 3, 4},
      {"48 h away: day 1 again", 3, hours(48), 1, 0, 1},
      {"a week away", 3, hours(24 * 7), 1, 0, 1},
      {"after the last day", 15, hours(25), 1, 0, 1},
      {"the last day waits", 15, hours(2), 0, 15, 1},
      {"stored day beyond the round", 99, hours(25), 1, 0, 1},
      {"negative stored day", -4, hours(25), 1, 0, 1},
      {"time without a day", std::nullopt, hours(25), 1, 0, 1},
      {"clock set back 5 h", 3, hours(-5), 0, 3, 4},
      {"clock set back 3 days", 3, hours(-72), 0, 3, 4},
  };
  for (const Case& c : cases) {
    StreakState s = streak_state({15, c.last, claim, claim + c.since});
    EXPECT_EQ(s.claimable_day, c.claimable) << c.what;
    EXPECT_EQ(s.claimed_through, c.claimed_through) << c.what;
    EXPECT_EQ(s.next_day, c.next) << c.what;
  }
}

TEST(Streak, NoClaimOffersDayOneAndTheCountdownRunsToTheNextDay) {
  StreakState fresh = streak_state({15, std::nullopt, std::nullopt, at("2026-03-01T09:00:00Z")});
  EXPECT_EQ(fresh.claimable_day, 1);
  EXPECT_EQ(fresh.claimed_through, 0);

  const auto claim = at("2026-03-01T09:00:00Z");
  // 24 h less the 90 minutes already gone leaves 22 h 30 min.
  EXPECT_EQ(streak_state({15, 1, claim, claim + minutes(90)}).until_next, hours(22) + minutes(30));
  // Set back: the wait covers the way back to the claim too.
  EXPECT_EQ(streak_state({15, 1, claim, claim - hours(5)}).until_next, hours(29));
}

TEST(WallClock, RoundTripFormReadsBackToTheSameMoment) {
  // Seven decimals are steps of 100 ns, so the round trip needs a system_clock at least that fine.
  const auto moment = at("2026-03-01T09:05:07.1234567+00:00");
  EXPECT_EQ(format_iso8601(moment), "2026-03-01T09:05:07.1234567+00:00");
  EXPECT_EQ(parse_iso8601(format_iso8601(moment)), moment);
  // The offset is taken off to reach UTC: 11:05 at +02:00 and 04:05 at -0500 are both 09:05. The
  // colon in the offset is optional.
  EXPECT_EQ(at("2026-03-01T11:05:07.1234567+02:00"), moment);
  EXPECT_EQ(at("2026-03-01T04:05:07.1234567-0500"), moment);
  EXPECT_EQ(at("2026-03-01"), at("2026-03-01T00:00:00Z"));
  for (const char* bad : {"", "yesterday", "2026-02-30T00:00:00Z", "2026-03-01T25:00", "2026-03-01T09:00:00Zjunk",
                          "2026-3-1", "2026-03-01T09:00:00.Z", "12345"})
    EXPECT_FALSE(parse_iso8601(bad)) << bad;
}

TEST(WallClock, FollowsTheSystemClockUntilSetThenRunsOnWithRealTime) {
  Time time;
  WallClock clock(time);
  EXPECT_FALSE(clock.is_set());
  EXPECT_LT(abs(duration_cast<seconds>(clock.now() - system_clock::now()).count()), 5);

  clock.set(at("2026-03-01T09:00:00Z"));
  // Real time is moved by hand here, so the set clock must read exactly 90 s later.
  time.realtime_since_startup += 90;
  EXPECT_EQ(clock.now(), at("2026-03-01T09:01:30Z"));
  clock.advance(hours(-24));
  EXPECT_EQ(clock.now(), at("2026-02-28T09:01:30Z"));
  clock.follow_system_clock();
  EXPECT_FALSE(clock.is_set());
}

}  // namespace
}  // namespace offroad
