#pragma once
// The calendar date and time of the world outside the game (daily rewards count days by
// it). It reads the system clock until a test or a script sets it; from then on it runs
// on from the set moment with the engine's real time, so a headless run that steps 1/60 s
// frames sees exactly the time it stepped.
//
//   WallClock& clock = *engine.services().get<WallClock>();
//   clock.set(parse_iso8601("2026-03-01T09:00:00Z").value());
//   clock.advance(std::chrono::hours(24));
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace offroad {

struct Time;

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Duration = std::chrono::system_clock::duration;

  explicit WallClock(const Time& time) : time_(time) {}

  TimePoint now() const;
  // From now on the clock reads `moment`, and runs on from there.
  void set(TimePoint moment);
  // Moves the clock by `by` (negative goes back).
  void advance(Duration by);
  // Back to the system clock.
  void follow_system_clock() { set_ = false; }
  bool is_set() const { return set_; }

 private:
  const Time& time_;
  bool set_ = false;
  TimePoint set_moment_{};
  double set_at_realtime_ = 0;
};

// "2026-03-01T09:00:00.0000000+00:00": the round-trip form (seven fractional digits and
// the offset, UTC here).
std::string format_iso8601(WallClock::TimePoint moment);
// Reads ISO 8601 date-times: "2026-03-01", "2026-03-01T09:00", "...:05", fractions of a
// second, and "Z" or a "+hh:mm" / "-hh:mm" / "+hhmm" offset (none means UTC). Nothing for
// text that is not one, or an impossible date or time.
std::optional<WallClock::TimePoint> parse_iso8601(std::string_view text);

}  // namespace offroad
