/*
 * Computes the current moment on demand instead of ticking: setting the clock stores a moment
 * together with the engine's real time at that instant, and a later reading adds the difference.
 * The text functions use no clock object and share only its time-point type. Formatting peels off
 * the UTC day, then hours, minutes and seconds. Parsing moves a cursor from left to right, gives
 * up at the first mismatch and subtracts the offset to reach UTC.
 */
#include "platform/core/wall_clock.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/time.h"

namespace offroad {

using namespace std::chrono;

WallClock::TimePoint WallClock::now() const {
  if (!set_) return system_clock::now();
  // A moment set when real time stood at 10.0 s reads 2.5 s later once real time stands at 12.5 s.
  double elapsed = time_.realtime_since_startup - set_at_realtime_;
  return set_moment_ + duration_cast<Duration>(duration<double>(elapsed));
}

void WallClock::set(TimePoint moment) {
  set_moment_ = moment;
  set_at_realtime_ = time_.realtime_since_startup;
  set_ = true;
}

// Goes through set(), so an unset clock is pinned to the system time plus `by` and stops following
// the system clock.
void WallClock::advance(Duration by) { set(now() + by); }

std::string format_iso8601(WallClock::TimePoint moment) {
  // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one second
  // before the epoch gives 31 December 1969 and 23:59:59.
  auto day = floor<days>(moment);
  year_month_day date{day};
  auto in_day = moment - day;
  auto h = duration_cast<hours>(in_day);
  auto m = duration_cast<minutes>(in_day - h);
  auto s = duration_cast<seconds>(in_day - h - m);
  // Ticks of 100 ns, as the round-trip form writes them.
  auto ticks = duration_cast<duration<long long, std::ratio<1, 10'000'000>>>(in_day - h - m - s).count();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}+00:00", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), h.count(), m.count(),
                     s.count(), ticks);
}

namespace {

struct Reader {
  std::string_view text;
  size_t at = 0;
  bool done() const { return at >= text.size(); }
  bool peek(char c) const { return at < text.size() && text[at] == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    ++at;
    return true;
  }
  // Exactly `count` digits.
  std::optional<int> digits(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      // A failure leaves the cursor after the digits already read; parse_iso8601 returns at once
      // then, so nothing rewinds it.
      if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
      value = value * 10 + (text[at++] - '0');
    }
    return value;
  }
};

}  // namespace

std::optional<WallClock::TimePoint> parse_iso8601(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  Reader r{text};
  auto y = r.digits(4);
  if (!y || !r.take('-')) return std::nullopt;
  auto mo = r.digits(2);
  if (!mo || !r.take('-')) return std::nullopt;
  auto d = r.digits(2);
  if (!d) return std::nullopt;
  year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  // Must come before the conversion to sys_days, which does not itself refuse a date such as 30
  // February.
  if (!date.ok()) return std::nullopt;
  int hh = 0, mm = 0, ss = 0;
  double fraction = 0;
  int offset_minutes = 0;
  if (r.take('T') || r.take(' ')) {
    auto h = r.digits(2);
    if (!h || !r.take(':')) return std::nullopt;
    auto m = r.digits(2);
    if (!m) return std::nullopt;
    hh = *h;
    mm = *m;
    if (r.take(':')) {
      auto s = r.digits(2);
      if (!s) return std::nullopt;
      ss = *s;
      if (r.take('.') || r.take(',')) {
        double scale = 0.1;
        bool any = false;
        while (!r.done() && std::isdigit(static_cast<unsigned char>(r.text[r.at]))) {
          fraction += (r.text[r.at++] - '0') * scale;
          scale /= 10;
          any = true;
        }
        if (!any) return std::nullopt;
      }
    }
    if (hh > 23 || mm > 59 || ss > 59) return std::nullopt;
    if (r.take('Z') || r.take('z')) {
    } else if (r.peek('+') || r.peek('-')) {
      int sign = r.take('-') ? -1 : (r.take('+'), 1);
      auto oh = r.digits(2);
      if (!oh) return std::nullopt;
      r.take(':');
      auto om = r.digits(2);
      if (!om || *oh > 23 || *om > 59) return std::nullopt;
      offset_minutes = sign * (*oh * 60 + *om);
    }
  }
  // Leftover text fails the whole parse. That includes an offset after a bare date, because
  // offsets are read only after a time.
  if (!r.done()) return std::nullopt;
  // Local time is UTC plus the offset, so the offset is subtracted: 09:00-02:30 has -150 minutes
  // and becomes 11:30 UTC.
  auto local = sys_days{date} + hours{hh} + minutes{mm} + seconds{ss} - minutes{offset_minutes};
  return time_point_cast<WallClock::Duration>(local) +
         duration_cast<WallClock::Duration>(duration<double>(fraction));
}

}  // namespace offroad
