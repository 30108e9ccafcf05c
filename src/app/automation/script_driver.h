#pragma once
// The automation commands as C++ calls, for GoogleTest and for the script runner. Each
// returns a StepResult: ok, or what was found instead ("object is inactive",
// "expected 150, found 100").
//
//   ScriptDriver play(engine);
//   ASSERT_TRUE(play.load_scene("MainMenu"));
//   ASSERT_TRUE(play.click("Canvas/Mainmenu/Play")) ;
//   EXPECT_TRUE(play.wait_for_active("Canvas/player_sel", 5));
//
// Time advances only in wait, frames and the wait-for commands, in fixed 1/60 s frames.
// PATH is an object path from a scene root ("Canvas/PausePanel/Resume"), or
// "Component.field" (optionally "Component.field[i]" for a list): the object a reference
// field of the scene's single instance of that component holds.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/automation/script.h"
#include "platform/core/math.h"

namespace offroad {

class Component;
class Engine;
class GameObject;
class LogCapture;

struct StepResult {
  bool ok = true;
  std::string message;  // why it failed
  explicit operator bool() const { return ok; }
  static StepResult pass() { return {}; }
  static StepResult fail(std::string why) { return {false, std::move(why)}; }
};

// What the app provides for the commands that reach beyond the engine core. Each returns
// an empty string when done, or why not. Unset hooks fail their command clearly.
struct ScriptHooks {
  // data-dir: the default moves the preference store to DIR.
  std::function<std::string(const std::filesystem::path&)> set_data_dir;
  // screenshot: the renderer writes a PNG.
  std::function<std::string(const std::filesystem::path&)> screenshot;
  // expect-event: whether the "game" or "app" analytics service recorded an event of that
  // name in this run.
  std::function<std::string(std::string_view service, std::string_view name)> expect_event;
  // autopilot: the default calls Autopilot.SetEnabled on the scene's Autopilot.
  std::function<std::string(bool on)> autopilot;
  // After every frame the script advances (a window run waits for the GPU here, so queued
  // frames do not pile up in the driver while nothing is presented).
  std::function<void()> after_frame;
};

class ScriptDriver {
 public:
  // `log`: the capture expect-log reads. Without one the driver puts its own at the head of
  // the log chain; a log handler added after it (the exception log) must then be gone
  // before the driver is, so long runs pass a capture made before the game was set up.
  explicit ScriptDriver(Engine& engine, ScriptHooks hooks = {}, LogCapture* log = nullptr);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  Engine& engine() { return engine_; }
  ScriptHooks& hooks() { return hooks_; }
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  StepResult data_dir(const std::filesystem::path& dir);
  StepResult set_pref(std::string_view type, const std::string& key, const std::string& value);
  StepResult set_pref_int(const std::string& key, int value);
  StepResult set_pref_float(const std::string& key, float value);
  StepResult set_pref_string(const std::string& key, const std::string& value);
  StepResult load_scene(const std::string& name);
  StepResult wait(double seconds);
  StepResult frames(int count);
  StepResult wait_for_pref(const std::string& key, const std::string& value, double seconds);
  StepResult wait_for_active(const std::string& path, double seconds);
  StepResult wait_for_scene(const std::string& name, double seconds);
  StepResult click(const std::string& path);
  StepResult press(const std::string& path);
  StepResult release(const std::string& path);
  // `path` empty: the scene's single instance of the component. `argument` as a script
  // writes it ("3", "0.5", "true", a string, or an object path).
  StepResult call(const std::string& path, const std::string& component_operation, std::optional<std::string> argument = {});
  StepResult key_down(const std::string& key);
  StepResult key_up(const std::string& key);
  StepResult autopilot(bool on);
  StepResult expect_pref(const std::string& key, const std::string& value);
  StepResult expect_active(const std::string& path);
  StepResult expect_inactive(const std::string& path);
  StepResult expect_text(const std::string& path, const std::string& text);
  StepResult expect_scene(const std::string& name);
  StepResult expect_event(std::string_view service, const std::string& name);
  StepResult expect_log(const std::string& text);
  // No line logged so far contains the text ("the game never asked the ad network").
  StepResult expect_no_log(const std::string& text);
  StepResult screenshot(const std::filesystem::path& file);
  // The engine's wall clock (daily rewards): set to an ISO 8601 moment, or moved by seconds.
  StepResult set_clock(const std::string& iso8601);
  StepResult advance_clock(double seconds);

  // The mouse (left button) as a player's finger: down on an object (a UI element's
  // centre, a 3D object where a camera shows it) or at a screen point in pixels (origin
  // top-left), moved by pixels in even steps over some seconds (one frame for 0), and up
  // where it is. Each takes at least one frame, so the UI has routed it when it returns.
  StepResult pointer_down(const std::string& path);
  StepResult pointer_down_at(Vec2 screen_point);
  StepResult pointer_move(Vec2 delta, double seconds = 0);
  StepResult pointer_up();
  // An object's heading about the world up axis: noted, then compared (degrees, wrapped to
  // -180..180, positive clockwise seen from above).
  StepResult mark_heading(const std::string& path);
  StepResult expect_heading_change(const std::string& path, double degrees, double tolerance = 0.5);

  // One parsed script step.
  StepResult run(const ScriptStep& step);

  // The object at a PATH, or null with `error` set.
  GameObject* resolve(const std::string& path, std::string* error = nullptr) const;
  int64_t frames_run() const { return frames_run_; }
  const LogCapture& log() const { return *log_; }

 private:
  // Advances up to `frames` frames until `done` holds; true when it did.
  bool advance_until(int frames, const std::function<bool()>& done);
  Component* single_instance(std::string_view type_name) const;
  std::optional<std::string> pref_mismatch(const std::string& key, const std::string& value) const;

  Engine& engine_;
  ScriptHooks hooks_;
  std::unique_ptr<LogCapture> own_log_;
  LogCapture* log_;  // everything logged while the driver lives (expect-log)
  int64_t frames_run_ = 0;
  Vec2 pointer_position_{0, 0};
  bool pointer_held_ = false;
  std::unordered_map<std::string, float> marked_headings_;  // by PATH
};

// data-dir's default: the engine's data folder becomes DIR (created when missing) and the
// preference store moves there (what was written before stays in the old folder).
// Returns why not, or an empty string.
std::string move_preferences_to(Engine& engine, const std::filesystem::path& dir);

// Seconds of game frames, rounded up to whole 1/60 s frames.
int frames_for_seconds(double seconds);

}  // namespace offroad
