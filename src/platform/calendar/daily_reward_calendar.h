#pragma once
// The daily reward calendar: a round of prize tiles (15 days here), a claim button, a
// countdown to the next prize and a text that names the prize just claimed. Which day can
// be claimed follows the streak rule of streak.h on the engine's wall clock plus the
// calendar's own offset; the game pays the prize (its on_claim_prize bindings get the day).
//
// Stored keys (the calendar's own):
//   "LastReward"      int     the last claimed day
//   "LastRewardTime"  string  the claim moment plus the offset, ISO 8601 round-trip form
//   "DebugTime"       int     the offset in whole hours (a watched video adds 24)
//
// Bad stored values never pay twice: a "LastRewardTime" that does not read as a date and
// time is taken as a claim made now (the streak goes on from "LastReward" tomorrow).
//
// The tiles are copies of `tile_template` laid out in `tile_grid`, named "Day1".."Day15".
// A tile's children, each optional: "Back" (Image: the look's colour), "Day" (Text),
// "Icon" (Image: the prize picture), "Prize" (Text), "Check" (shown when claimed) and
// "Lock" (shown when locked).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/calendar/streak.h"
#include "platform/core/core.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_listeners.h"

namespace offroad {

class Button;
class RectTransform;
class Text;

enum class TileLook { Claimed, Claimable, Locked };

class DailyRewardCalendar : public Component {
 public:
  static constexpr std::string_view kRefusal = "Error! The player is trying to claim the same reward twice.";

  // Calendar data, one entry per day.
  int days = 15;
  std::vector<std::string> reward_units;   // "Coins", "Fortuner"...
  std::vector<int> reward_amounts;         // 0: the unit alone is shown
  std::vector<std::string> reward_sprites; // tile pictures
  // Tile colours by look.
  Color claimed_color{0.25f, 0.55f, 0.3f, 1};
  Color claimable_color{1, 0.78f, 0.2f, 1};
  Color locked_color{0.28f, 0.3f, 0.34f, 1};
  int columns = 5;
  Vec2 cell_size{200, 170};
  Vec2 spacing{20, 20};

  // Screen.
  Handle<GameObject> tile_template;
  Handle<RectTransform> tile_grid;
  Handle<Button> claim_button;
  Handle<Button> skip_day_button;  // the watch-a-video button: only while nothing is claimable
  Handle<Text> countdown_text;
  Handle<Text> reward_text;
  std::vector<UiBinding> on_claim_prize;  // an operation taking an int gets the day

  // The streak now (reads the stored keys and the clock).
  StreakState state() const;
  int claimable_day() const { return state().claimable_day; }
  TileLook look_of(int day) const;
  // The calendar's clock: the wall clock plus the offset.
  std::chrono::system_clock::time_point now() const;
  int offset_hours() const { return offset_hours_; }

  // Claims the claimable day: records it, runs the claim bindings and listeners with the
  // day and shows the calendar's own prize text (the game may replace it). Refused, with
  // kRefusal in the log, when nothing is claimable. Returns the day, or 0.
  int claim();
  // The calendar's clock moves on by a day (24 h more offset, kept at once).
  void advance_one_day();
  // Tiles, buttons and texts from the current state.
  void refresh();
  // "Next reward in 05:12:09" / "Claim your reward!"
  std::string countdown() const;
  // The calendar's own line for a day's prize: "You got 100 Coins".
  std::string prize_text(int day) const;
  std::string unit_of(int day) const;
  int amount_of(int day) const;

  int add_claim_listener(std::function<void(int)> listener) { return claim_listeners_.add(std::move(listener)); }
  void remove_claim_listener(int id) { claim_listeners_.remove(id); }

  void awake() override;
  void on_enable() override;
  void update() override;

  static void register_type(TypeRegistry& registry);

 private:
  void build_tiles();
  void show_tile(GameObject& tile, int day, TileLook look);
  void read_offset();

  int offset_hours_ = 0;
  std::vector<Handle<GameObject>> tiles_;
  std::string shown_countdown_;
  StreakState shown_state_{};
  bool shown_once_ = false;
  UiListeners<int> claim_listeners_;
};

void register_calendar_components(TypeRegistry& registry);

}  // namespace offroad
