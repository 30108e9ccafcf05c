/*
 * Shows a round of prize tiles and lets the player claim one day at a time. The stored keys and
 * the shifted clock go through state() into streak_state, and refresh() draws the screen from the
 * result. awake() builds the tiles that refresh() fills, on_enable() loads the offset before
 * refreshing, and update() redraws only when the state or the countdown text has changed. claim()
 * and advance_one_day() write to the preferences store, then refresh. Without a store no claim is
 * remembered and day 1 stays claimable.
 */
#include "platform/calendar/daily_reward_calendar.h"

#include <fmt/format.h>

#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace offroad {

using namespace std::chrono;

namespace {

// These strings are the keys of saved data: changing one loses the player's stored streak or
// offset.
constexpr std::string_view kLastReward = "LastReward";
constexpr std::string_view kLastRewardTime = "LastRewardTime";
constexpr std::string_view kDebugTime = "DebugTime";

PrefsStore* prefs_of(const Component& c) { return c.engine().services().get<PrefsStore>(); }

// "LastRewardTime" as stored: nothing when absent, the moment, or `broken` when the key
// holds something that is not a date and time.
std::optional<system_clock::time_point> stored_claim(const PrefsStore& prefs, bool& broken) {
  broken = false;
  const PrefValue* value = prefs.find(kLastRewardTime);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(value))
    if (auto moment = parse_iso8601(*text)) return moment;
  // Reached both by a value that is not a string and by text that does not parse.
  broken = true;
  return std::nullopt;
}

// Looks at direct children only and returns the first match, or null.
GameObject* child_named(GameObject& parent, std::string_view name) {
  for (const auto& child : parent.children())
    if (child->name() == name) return child.get();
  return nullptr;
}

}  // namespace

system_clock::time_point DailyRewardCalendar::now() const {
  const WallClock* clock = engine().services().get<WallClock>();
  auto wall = clock ? clock->now() : system_clock::now();
  return wall + hours(offset_hours_);
}

void DailyRewardCalendar::read_offset() {
  if (PrefsStore* prefs = prefs_of(*this)) offset_hours_ = prefs->get_int(kDebugTime, 0);
}

StreakState DailyRewardCalendar::state() const {
  StreakInput in;
  in.days = days;
  in.now = now();
  if (const PrefsStore* prefs = prefs_of(*this)) {
    // Left unset when the key is absent; streak_state then counts it as 0, so day 1 comes next.
    if (prefs->has_key(kLastReward)) in.last_reward = prefs->get_int(kLastReward);
    bool broken = false;
    in.last_claim = stored_claim(*prefs, broken);
    // A claim made now has zero time elapsed, so nothing is claimable. This const method leaves
    // the stored value as it is.
    if (broken) in.last_claim = in.now;  // until refresh() repairs it: a claim made now
  }
  return streak_state(in);
}

TileLook DailyRewardCalendar::look_of(int day) const {
  StreakState s = state();
  if (day == s.claimable_day) return TileLook::Claimable;
  if (day >= 1 && day <= s.claimed_through) return TileLook::Claimed;
  return TileLook::Locked;
}

std::string DailyRewardCalendar::unit_of(int day) const {
  // Day 0 would wrap round to a huge index, so the range test checks the day as well. Days past
  // the end of the list get an empty unit.
  size_t i = static_cast<size_t>(day - 1);
  return day >= 1 && i < reward_units.size() ? reward_units[i] : std::string();
}

int DailyRewardCalendar::amount_of(int day) const {
  size_t i = static_cast<size_t>(day - 1);
  return day >= 1 && i < reward_amounts.size() ? reward_amounts[i] : 0;
}

std::string DailyRewardCalendar::prize_text(int day) const {
  int amount = amount_of(day);
  std::string unit = unit_of(day);
  // With 100 and "Coins" this reads "You got 100 Coins"; with no amount the unit stands alone, and
  // with neither it is "Day 3 claimed".
  if (amount > 0) return fmt::format("You got {} {}", amount, unit);
  return unit.empty() ? fmt::format("Day {} claimed", day) : fmt::format("You got {}", unit);
}

std::string DailyRewardCalendar::countdown() const {
  StreakState s = state();
  if (s.claimable_day > 0) return "Claim your reward!";
  // For 18729 seconds: 5 hours, 312 % 60 = 12 minutes and 9 seconds, shown as 05:12:09.
  auto left = s.until_next.count();
  return fmt::format("Next reward in {:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

int DailyRewardCalendar::claim() {
  // Repairs an unreadable claim time first, so the day below is judged on a valid one.
  refresh();
  // Kept in a constant because once the claim is recorded, claimable_day() no longer returns this
  // day.
  const int day = claimable_day();
  if (day == 0) {
    log(kRefusal, this);
    return 0;
  }
  // Recorded before the prize is paid: should the game stop half way, the day is not
  // offered a second time.
  if (PrefsStore* prefs = prefs_of(*this)) {
    prefs->set_int(kLastReward, day);
    // The moment includes the offset because state() compares it with now(), which includes it
    // too.
    prefs->set_string(kLastRewardTime, format_iso8601(now()));
    prefs->set_int(kDebugTime, offset_hours_);
  }
  // Set before the bindings and listeners run, so they can overwrite it with their own text.
  if (Text* text = reward_text.get()) text->set_text(prize_text(day));
  invoke_bindings(engine(), on_claim_prize, game_object(), day);
  claim_listeners_.invoke(day);
  if (PrefsStore* prefs = prefs_of(*this)) prefs->flush();
  refresh();
  return day;
}

void DailyRewardCalendar::advance_one_day() {
  // A claim 5 hours old becomes 29 hours old, which is one whole day, and the next prize opens. A
  // second call before claiming makes it 53 hours, two whole days, and the streak starts again at
  // day 1.
  offset_hours_ += 24;
  if (PrefsStore* prefs = prefs_of(*this)) prefs->set_int(kDebugTime, offset_hours_);
  refresh();
}

void DailyRewardCalendar::build_tiles() {
  tiles_.clear();
  GameObject* tmpl = tile_template.get();
  RectTransform* grid = tile_grid.get();
  if (!tmpl || !grid) return;
  const int cols = std::max(columns, 1);
  // Rounds up: 15 days in 5 columns need 3 rows, 16 days need 4.
  const int rows = (days + cols - 1) / cols;
  const Vec2 step = cell_size + spacing;
  for (int day = 1; day <= days; ++day) {
    const std::string name = fmt::format("Day{}", day);
    // A tile that already bears the name is reused, so building again makes no duplicates.
    GameObject* tile = child_named(grid->game_object(), name);
    if (!tile) {
      tile = engine().instantiate(*tmpl, &grid->game_object());
      if (!tile) continue;
      tile->set_name(name);
    }
    if (auto* rect = tile->get_component<RectTransform>()) {
      const int col = (day - 1) % cols, row = (day - 1) / cols;
      rect->set_anchor({0.5f, 0.5f});
      rect->size_delta = cell_size;
      // Centres the grid on its anchor, with y growing upwards. With 5 columns and a step of 220,
      // x runs from -440 to 440; with 3 rows and a step of 190, the first row sits at 190 and the
      // last at -190.
      rect->anchored_position = {(col - (cols - 1) * 0.5f) * step.x, ((rows - 1) * 0.5f - row) * step.y};
    }
    // The template is switched off in awake(), so its copies have to be switched on.
    tile->set_active(true);
    tiles_.push_back(Handle<GameObject>(tile));
  }
}

void DailyRewardCalendar::show_tile(GameObject& tile, int day, TileLook look) {
  if (GameObject* back = child_named(tile, "Back"))
    if (auto* image = back->get_component<Image>())
      image->color = look == TileLook::Claimed ? claimed_color : look == TileLook::Claimable ? claimable_color : locked_color;
  if (GameObject* label = child_named(tile, "Day"))
    if (auto* text = label->get_component<Text>()) text->set_text(fmt::format("Day {}", day));
  if (GameObject* prize = child_named(tile, "Prize"))
    if (auto* text = prize->get_component<Text>()) {
      int amount = amount_of(day);
      text->set_text(amount > 0 ? fmt::format("{}", amount) : unit_of(day));
    }
  if (GameObject* icon = child_named(tile, "Icon"))
    if (auto* image = icon->get_component<Image>()) {
      size_t i = static_cast<size_t>(day - 1);
      // Without a picture of its own, the tile keeps the one it has from the template.
      if (i < reward_sprites.size() && !reward_sprites[i].empty()) image->sprite = reward_sprites[i];
      // Only the alpha changes, so any tint set on the template survives.
      image->color.a = look == TileLook::Locked ? 0.55f : 1.f;
    }
  if (GameObject* check = child_named(tile, "Check")) check->set_active(look == TileLook::Claimed);
  if (GameObject* lock = child_named(tile, "Lock")) lock->set_active(look == TileLook::Locked);
}

void DailyRewardCalendar::refresh() {
  if (PrefsStore* prefs = prefs_of(*this)) {
    bool broken = false;
    // Called just for the broken flag; the moment itself is read again by state().
    stored_claim(*prefs, broken);
    if (broken) {
      log_error(fmt::format("daily rewards: \"{}\" does not hold a date and time; the last claim counts from now",
                            kLastRewardTime),
                this);
      // Once a valid time is stored, the next refresh finds nothing broken and does not log the
      // error again.
      prefs->set_string(kLastRewardTime, format_iso8601(now()));
    }
  }
  // One state serves the whole pass, so the tiles agree with each other and the store is not read
  // again for each one, as look_of() would do.
  StreakState s = state();
  for (size_t i = 0; i < tiles_.size(); ++i)
    if (GameObject* tile = tiles_[i].get()) {
      int day = static_cast<int>(i) + 1;
      TileLook look = day == s.claimable_day ? TileLook::Claimable
                      : day <= s.claimed_through ? TileLook::Claimed
                                                 : TileLook::Locked;
      show_tile(*tile, day, look);
    }
  // Skipping is offered only while waiting, since moving the clock with a prize open could break
  // the streak.
  if (Button* skip = skip_day_button.get()) skip->set_interactable(s.claimable_day == 0);
  shown_countdown_ = countdown();
  if (Text* text = countdown_text.get()) text->set_text(shown_countdown_);
  shown_state_ = s;
  shown_once_ = true;
}

void DailyRewardCalendar::awake() {
  check_bindings(engine(), on_claim_prize, game_object(), "on_claim_prize");
  // Hidden before the tiles are built, so the template itself does not show among them.
  if (GameObject* tmpl = tile_template.get()) tmpl->set_active(false);
  build_tiles();
  if (Button* button = claim_button.get()) button->add_click_listener([this] { claim(); });
}

void DailyRewardCalendar::on_enable() {
  // The offset has to be loaded first, because refresh() judges the streak on the shifted clock.
  read_offset();
  refresh();
}

void DailyRewardCalendar::update() {
  // The countdown ticks and a day opens while the panel is on screen.
  StreakState s = state();
  // While waiting, the text changes once a second, so most frames stop at this comparison.
  if (!shown_once_ || s.claimable_day != shown_state_.claimable_day || s.claimed_through != shown_state_.claimed_through ||
      countdown() != shown_countdown_)
    refresh();
}

void DailyRewardCalendar::register_type(TypeRegistry& registry) {
  using C = DailyRewardCalendar;
  // The claim operation is wrapped in a lambda that drops the returned day.
  registry.add<C>("DailyRewardCalendar")
      .field("days", &C::days)
      .field("reward_units", &C::reward_units)
      .field("reward_amounts", &C::reward_amounts)
      .field("reward_sprites", &C::reward_sprites)
      .field("claimed_color", &C::claimed_color)
      .field("claimable_color", &C::claimable_color)
      .field("locked_color", &C::locked_color)
      .field("columns", &C::columns)
      .field("cell_size", &C::cell_size)
      .field("spacing", &C::spacing)
      .field("tile_template", &C::tile_template)
      .field("tile_grid", &C::tile_grid)
      .field("claim_button", &C::claim_button)
      .field("skip_day_button", &C::skip_day_button)
      .field("countdown_text", &C::countdown_text)
      .field("reward_text", &C::reward_text)
      .field("on_claim_prize", &C::on_claim_prize)
      .operation_fn("claim", [](C& c) { c.claim(); })
      .operation("advance_one_day", &C::advance_one_day)
      .operation("refresh", &C::refresh);
}

void register_calendar_components(TypeRegistry& registry) { DailyRewardCalendar::register_type(registry); }

}  // namespace offroad
