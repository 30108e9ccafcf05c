#pragma once
// The input service: keys, the axes "Horizontal" and "Vertical", mouse axes, the mouse,
// touches, device tilt and gamepads, plus the mapping of keys and gamepad buttons onto the
// on-screen controls (ControlMapping).
//
// It is fed by the window's SDL events (handle_sdl_event; gamepads through SDL's
// game-controller mapping) and by the injection calls that automation and tests use
// (key_down("Escape"), touch_down(0, {100, 900})...). What is fed between frames takes
// effect at the next frame's start, so that "went down this frame" means the same for
// every component of that frame.
//
// Axes, as players expect them from keyboard and stick:
//   "Horizontal": Left/A and Right/D (and the d-pad), or the left stick's x.
//   "Vertical":   Down/S and Up/W (and the d-pad), or the left stick's y (up positive).
//   Keys move the value toward −1/+1 at `sensitivity` per second and let it fall back to
//   0 at `gravity` per second; pressing the other way snaps through 0 first. The stick
//   counts past a dead zone (0.19) and wins when pushed further than the keys.
//   get_axis_raw gives −1/0/+1 for keys and the stick value without smoothing.
//   "Mouse X" / "Mouse Y": mouse movement this frame × 0.1 (y up positive).
//   "Mouse ScrollWheel": wheel notches this frame × 0.1.
// Device acceleration (tilt steering) on a desktop comes from the "Horizontal" axis:
// (h, 0, −√(1 − h²)), the phone lying flat tilted left or right; tests can set it.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/input/control_mapping.h"
#include "platform/input/key_names.h"
#include "platform/input/touch.h"

union SDL_Event;

namespace offroad {

class Engine;

class Input final : public System {
 public:
  Input();
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Adds the input service and its frame step to an engine (once; returns the one there),
  // with the control mapping from the engine's settings.
  static Input& install(Engine& engine);

  // --- Feeding ---
  void handle_sdl_event(const SDL_Event& event);
  // Keys and gamepad buttons by name (key_names.h). False for a name no key has.
  bool key_down(std::string_view name);
  bool key_up(std::string_view name);
  // Fingers in screen pixels.
  void touch_down(int finger_id, Vec2 position);
  void touch_move(int finger_id, Vec2 position);
  void touch_up(int finger_id, Vec2 position);
  void touch_cancel(int finger_id);
  // The mouse: button 0 left, 1 right, 2 middle.
  void mouse_move(Vec2 position);
  void mouse_button_down(int button, Vec2 position);
  void mouse_button_up(int button, Vec2 position);
  void mouse_wheel(Vec2 notches);
  // A gamepad axis by name ("LeftX", "RightTrigger"...), −1..1 (triggers 0..1), on a
  // stand-in pad for tests. False for an unknown name.
  bool gamepad_axis(std::string_view axis, float value);
  // Tilt, overriding what the keys and stick give (empty: back to them).
  void set_acceleration(std::optional<Vec3> acceleration) { acceleration_override_ = acceleration; }
  // Everything held goes up (the window lost focus).
  void release_all();
  // The window's size in the units of pointer positions.
  void set_screen_size(Vec2 size);
  Vec2 screen_size() const { return screen_size_; }

  void set_controls(ControlMapping mapping) { controls_ = std::move(mapping); }
  const ControlMapping& controls() const { return controls_; }

  // --- Reading (this frame) ---
  bool get_key(std::string_view name) const;
  bool get_key_down(std::string_view name) const;
  bool get_key_up(std::string_view name) const;
  bool any_key() const { return !held_.empty(); }
  bool any_key_down() const { return !went_down_.empty(); }

  float get_axis(std::string_view axis) const;
  float get_axis_raw(std::string_view axis) const;

  Vec2 mouse_position() const { return mouse_position_; }
  Vec2 mouse_delta() const { return mouse_delta_; }
  Vec2 mouse_scroll_delta() const { return wheel_; }
  bool get_mouse_button(int button) const;
  bool get_mouse_button_down(int button) const;
  bool get_mouse_button_up(int button) const;

  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch& get_touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  Vec3 acceleration() const;

  // An action of the control mapping is held / went down / went up this frame.
  bool action_held(std::string_view action) const;
  bool action_down(std::string_view action) const;
  bool action_up(std::string_view action) const;

  // Mouse (left button) and finger happenings of this frame, in order (the UI's input).
  const std::vector<PointerInput>& pointer_events() const { return pointer_events_; }

  int gamepad_count() const;

  // Tuning of the keyboard axes.
  float sensitivity = 3;
  float gravity = 3;
  float dead_zone = 0.19f;

  void begin_frame(Engine& engine) override;

 private:
  struct Pending;
  struct Gamepad;
  struct KeyAxis {
    float value = 0;
  };

  void apply(const Pending& event);
  void press(int source, const std::string& key);
  void release(int source, const std::string& key);
  void update_gamepad_buttons();
  void update_axes(float dt);
  float key_direction(std::string_view negative_a, std::string_view negative_b, std::string_view negative_pad,
                      std::string_view positive_a, std::string_view positive_b, std::string_view positive_pad) const;
  float stick(int axis_index) const;
  int finger_slot(int64_t sdl_finger);
  void free_finger(int64_t sdl_finger);

  ControlMapping controls_;
  Vec2 screen_size_{1920, 1080};

  std::vector<Pending> pending_;
  std::unordered_map<std::string, std::unordered_set<int>> held_;  // key -> the sources holding it
  std::unordered_set<std::string> went_down_, went_up_;

  Vec2 mouse_position_{0, 0};
  Vec2 mouse_delta_{0, 0};
  Vec2 wheel_{0, 0};
  std::array<bool, 3> mouse_held_{};
  std::array<bool, 3> mouse_down_{};
  std::array<bool, 3> mouse_up_{};

  std::vector<Touch> touches_;
  std::map<int64_t, int> finger_ids_;  // SDL finger -> our small id
  std::vector<PointerInput> pointer_events_;

  std::map<int, std::unique_ptr<Gamepad>> gamepads_;  // by SDL instance id; -1 the stand-in pad

  float horizontal_ = 0, vertical_ = 0;
  std::optional<Vec3> acceleration_override_;
  mutable std::unordered_set<std::string> unknown_axes_reported_;
};

}  // namespace offroad
