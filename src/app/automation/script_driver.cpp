/*
 * Carries out parsed script steps on a live Engine. run picks the method for a step's command, and
 * the methods answer with pass or with a failure that says what was found. Objects are looked up
 * through resolve, and frames are ticked only in advance_until, which the waits and the pointer
 * methods share; other steps act between two frames. ScriptHooks supply what depends on the game,
 * and a hook that returns text returns the reason for a failure, empty for success. The log, the
 * frame count, the pointer's state and the marked headings last from step to step.
 */
#include "app/automation/script_driver.h"

#include <cstdio>

#include <cmath>
#include <charconv>

#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/world_pointer.h"

namespace offroad {

namespace {

constexpr int kMaxScriptFrames = 5'184'000;  // a day of frames

// The whole text must be a number that fits 32 bits; from_chars refuses 2147483648 as out of
// range.
bool parse_int32(const std::string& s, int32_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Takes the whole text or fails. Overflow becomes infinity and is refused together with inf and
// nan.
bool parse_float(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Names the stored type because the comparison depends on it: expecting 1.0 passes on the float 1
// and fails on the int 1.
std::string describe(const PrefValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return fmt::format("the string \"{}\"", printable_pref_text(x));
        else if constexpr (std::is_same_v<T, float>) return fmt::format("the float {}", x);
        else return fmt::format("the int {}", x);
      },
      v);
}

}  // namespace

// Converts a time to frames at 60 a second, rounding up: 0.02 s is 1.2 frames and becomes 2. The
// 1e-6 absorbs rounding in the product, so that a hair above 30 still gives 30 and not 31.
int frames_for_seconds(double seconds) {
  // Written as a negation so that NaN, like zero and negative times, gives no frames.
  if (!(seconds > 0)) return 0;
  double frames = std::ceil(seconds * 60.0 - 1e-6);
  // Compared while still a double, because casting a value beyond int's range is undefined.
  return frames > kMaxScriptFrames ? kMaxScriptFrames : static_cast<int>(frames);
}

// With no log given the driver owns a capture; a given one stays the caller's and must outlive the
// driver. log_ reads own_log_ here, so own_log_ has to be declared before it in the class.
ScriptDriver::ScriptDriver(Engine& engine, ScriptHooks hooks, LogCapture* log)
    : engine_(engine), hooks_(std::move(hooks)), own_log_(log ? nullptr : std::make_unique<LogCapture>()),
      log_(log ? log : own_log_.get()) {}

ScriptDriver::~ScriptDriver() = default;

// --- Finding things --------------------------------------------------------------------

Component* ScriptDriver::single_instance(std::string_view type_name) const {
  // Finds a component whose type is the named one or derives from it; null when the type is
  // unknown or no object has one. When the scenes hold several, just one comes back, so a script
  // that needs a certain one must give a path.
  const TypeInfo* type = engine_.registry().find(type_name);
  if (!type) return nullptr;
  Component* found = nullptr;
  engine_.visit_objects([&](GameObject& o) {
    for (const auto& c : o.components())
      if (c->type() && c->type()->is_a(*type)) {
        found = c.get();
        return false;
      }
    return true;
  });
  return found;
}

// Finds an object by its hierarchy path or as Type.field, meaning the object that field refers to.
// For Garage.slots[1] it takes the field slots of the single Garage, writes it as JSON, picks
// entry 1 and looks up the path found there. A failure returns null and, when error is given,
// fills in the reason.
GameObject* ScriptDriver::resolve(const std::string& path, std::string* error) const {
  auto fail = [&](std::string why) -> GameObject* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  auto dot = path.find('.');
  // A slash rules out the field form. If the part before the dot is no registered type, the text
  // falls through to the path lookup, so an object called Door.Left can be found while no type is
  // called Door.
  if (path.find('/') == std::string::npos && dot != std::string::npos && dot > 0) {
    std::string type_name = path.substr(0, dot);
    if (const TypeInfo* type = engine_.registry().find(type_name)) {
      std::string field = path.substr(dot + 1);
      std::optional<size_t> index;
      if (auto open = field.find('['); open != std::string::npos && field.back() == ']') {
        size_t i = 0;
        // Drops both brackets: in slots[12] the bracket is at 5 and the size is 9, so 9 - 5 - 2 =
        // 2 digits are read from position 6.
        std::string digits = field.substr(open + 1, field.size() - open - 2);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        // An empty or negative index ends here too, since from_chars accepts no sign for an
        // unsigned type.
        if (ec != std::errc() || p != digits.data() + digits.size()) return fail(fmt::format("'{}' is not a list index", digits));
        index = i;
        field = field.substr(0, open);
      }
      // Looked up before the instance, so a misspelt field is reported as such even when no scene
      // holds the component.
      const FieldInfo* info = type->find_field(field);
      if (!info) return fail(fmt::format("{} has no field {}", type_name, field));
      Component* owner = single_instance(type_name);
      if (!owner) return fail(fmt::format("no {} in the loaded scenes", type_name));
      nlohmann::json value = info->write(*owner);
      if (index) {
        if (!value.is_array()) return fail(fmt::format("{}.{} is not a list", type_name, field));
        // Must come before the indexing below: on a non-const array, nlohmann's [] past the end
        // would add null entries instead of failing.
        if (*index >= value.size()) return fail(fmt::format("{}.{} has {} entries", type_name, field, value.size()));
        value = value[*index];
      }
      if (value.is_null()) return fail(fmt::format("{} is empty (no object)", path));
      if (!value.is_string()) return fail(fmt::format("{} is not a reference to an object", path));
      GameObject* o = engine_.find_by_path(value.get<std::string>());
      if (!o) return fail(fmt::format("{} points to {}, which is not there", path, value.get<std::string>()));
      return o;
    }
  }
  GameObject* o = engine_.find_by_path(path);
  if (!o) return fail(fmt::format("no object at {}", path));
  return o;
}

// --- Time ------------------------------------------------------------------------------

bool ScriptDriver::advance_until(int frames, const std::function<bool()>& done) {
  // Ticks up to the given number of frames and returns true as soon as done holds. Testing before
  // the first tick lets a condition that is already met pass without using a frame; 3 frames allow
  // up to 4 tests.
  if (done && done()) return true;
  for (int i = 0; i < frames; ++i) {
    // A quit ends the loop before another tick. Callers with a condition get the same false as for
    // time running out, so they ask quit_requested to tell the two apart where it matters.
    if (engine_.app().quit_requested()) return false;
    engine_.tick(kFrameSeconds);
    // Runs after the tick and before done is tested, so the condition sees the state the hook
    // leaves.
    if (hooks_.after_frame) hooks_.after_frame();
    ++frames_run_;
    if (done && done()) return true;
  }
  // Without a condition, having run the frames is success; with one, reaching this line means no
  // test succeeded.
  return !done;
}

StepResult ScriptDriver::wait(double seconds) {
  advance_until(frames_for_seconds(seconds), nullptr);
  // Asked here and not taken from advance_until, because a quit during the last frame leaves that
  // loop with true.
  return engine_.app().quit_requested() ? StepResult::fail("the game quit") : StepResult::pass();
}

StepResult ScriptDriver::frames(int count) {
  // A negative count runs no frames.
  advance_until(std::max(count, 0), nullptr);
  return engine_.app().quit_requested() ? StepResult::fail("the game quit") : StepResult::pass();
}

StepResult ScriptDriver::wait_for_pref(const std::string& key, const std::string& value, double seconds) {
  // Checked first, because without a store the condition could not come true and the step would
  // use up its whole time.
  if (!engine_.services().get<PrefsStore>()) return StepResult::fail("no preference store in this run");
  if (advance_until(frames_for_seconds(seconds), [&] { return !pref_mismatch(key, value); })) return StepResult::pass();
  // Dereferenced without a test: advance_until returns false only after a failed test with no tick
  // since, so the mismatch still stands.
  std::string why = *pref_mismatch(key, value);
  return StepResult::fail(fmt::format("still {} after {} s{}", why, seconds, engine_.app().quit_requested() ? " (the game quit)" : ""));
}

StepResult ScriptDriver::wait_for_active(const std::string& path, double seconds) {
  // Resolves the path anew at each test, so the object may be created or replaced during the wait.
  // A path that finds nothing yet counts as not active and does not fail the step.
  auto active = [&] {
    GameObject* o = resolve(path);
    return o && o->active_in_hierarchy();
  };
  if (advance_until(frames_for_seconds(seconds), active)) return StepResult::pass();
  std::string error;
  // Resolved once more to tell an inactive object from one that was not found.
  GameObject* o = resolve(path, &error);
  return StepResult::fail(fmt::format("not active after {} s ({}){}", seconds, o ? "it is inactive" : error,
                                      engine_.app().quit_requested() ? ", the game quit" : ""));
}

StepResult ScriptDriver::wait_for_scene(const std::string& name, double seconds) {
  // Compares names only, so the step passes at once when a scene of that name is active already;
  // it does not show that the scene was loaded again.
  auto loaded = [&] {
    Scene* s = engine_.scenes().active_scene();
    return s && s->name() == name;
  };
  if (advance_until(frames_for_seconds(seconds), loaded)) return StepResult::pass();
  Scene* s = engine_.scenes().active_scene();
  return StepResult::fail(fmt::format("the active scene is still {} after {} s", s ? "'" + s->name() + "'" : "none", seconds));
}

// --- Preferences, scenes, data folder ----------------------------------------------------

std::string move_preferences_to(Engine& engine, const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fmt::format("{} cannot be created: {}", dir.string(), ec.message());
  if (auto* old = engine.services().get<PrefsStore>()) {
    // The same folder keeps the store that is open. If the comparison itself fails, equivalent
    // gives false through ec and the move goes on.
    if (std::filesystem::equivalent(engine.app().persistent_data_path, dir, ec)) return {};
    // Flushed before the old store is given up, so that values set by earlier steps are not left
    // unwritten.
    old->flush();
  }
  engine.app().persistent_data_path = dir;
  // Nothing is carried over from the old store, so later steps work with the preferences of the
  // new folder.
  engine.services().add(PrefsStore::open(dir));
  return {};
}

StepResult ScriptDriver::data_dir(const std::filesystem::path& dir) {
  // A hook replaces move_preferences_to altogether, so it has to move the preferences itself.
  std::string why = hooks_.set_data_dir ? hooks_.set_data_dir(dir) : move_preferences_to(engine_, dir);
  return why.empty() ? StepResult::pass() : StepResult::fail(why);
}

// Converts the text again and reports bad values itself, so it does not depend on the parser's
// checks.
StepResult ScriptDriver::set_pref(std::string_view type, const std::string& key, const std::string& value) {
  if (type == "int") {
    int32_t v = 0;
    if (!parse_int32(value, v)) return StepResult::fail(fmt::format("'{}' is not a 32-bit integer", value));
    return set_pref_int(key, v);
  }
  if (type == "float") {
    float v = 0;
    if (!parse_float(value, v)) return StepResult::fail(fmt::format("'{}' is not a number", value));
    return set_pref_float(key, v);
  }
  if (type == "string") return set_pref_string(key, value);
  return StepResult::fail(fmt::format("'{}' is not int, float or string", type));
}

StepResult ScriptDriver::set_pref_int(const std::string& key, int value) {
  auto* prefs = engine_.services().get<PrefsStore>();
  if (!prefs) return StepResult::fail("no preference store in this run");
  prefs->set_int(key, value);
  return StepResult::pass();
}
StepResult ScriptDriver::set_pref_float(const std::string& key, float value) {
  auto* prefs = engine_.services().get<PrefsStore>();
  if (!prefs) return StepResult::fail("no preference store in this run");
  prefs->set_float(key, value);
  return StepResult::pass();
}
StepResult ScriptDriver::set_pref_string(const std::string& key, const std::string& value) {
  auto* prefs = engine_.services().get<PrefsStore>();
  if (!prefs) return StepResult::fail("no preference store in this run");
  prefs->set_string(key, value);
  return StepResult::pass();
}

// Returns nullopt when the stored value matches the text, otherwise the reason. The stored type
// decides how the text is read, so 5 matches the int 5, the float 5 and the string 5.
std::optional<std::string> ScriptDriver::pref_mismatch(const std::string& key, const std::string& value) const {
  auto* prefs = engine_.services().get<PrefsStore>();
  if (!prefs) return std::string("no preference store");
  const PrefValue* stored = prefs->find(key);
  if (!stored) return fmt::format("{} is not set", key);
  bool same = std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return x == value;
        } else if constexpr (std::is_same_v<T, float>) {
          float wanted = 0;
          // The tolerance grows with values above 1 and is fixed below: 0.01 for 1000, 0.00001 for
          // 0.5. It allows for decimal text that no float represents exactly.
          return parse_float(value, wanted) && std::fabs(x - wanted) <= 1e-5f * std::max(1.f, std::fabs(wanted));
        } else {
          int32_t wanted = 0;
          return parse_int32(value, wanted) && x == wanted;
        }
      },
      *stored);
  if (same) return std::nullopt;
  return fmt::format("{} is {}", key, describe(*stored));
}

StepResult ScriptDriver::expect_pref(const std::string& key, const std::string& value) {
  if (auto why = pref_mismatch(key, value)) return StepResult::fail(*why);
  return StepResult::pass();
}

StepResult ScriptDriver::load_scene(const std::string& name) {
  // Remembered so that only a line logged during this load is added to the failure; an older last
  // line would give a false reason.
  size_t errors_before = log_->lines().size();
  if (engine_.scenes().load_scene_now(name)) return StepResult::pass();
  std::string why = fmt::format("scene '{}' did not load", name);
  if (log_->lines().size() > errors_before) why += ": " + log_->lines().back();
  return StepResult::fail(why);
}

StepResult ScriptDriver::expect_scene(const std::string& name) {
  Scene* s = engine_.scenes().active_scene();
  if (s && s->name() == name) return StepResult::pass();
  return StepResult::fail(fmt::format("the active scene is {}", s ? "'" + s->name() + "'" : "none"));
}

// --- UI, keys and calls ------------------------------------------------------------------

namespace {
// The common part of click, press and release: finds the object, then the UI system, then runs op,
// which returns the reason for a failure or an empty string. It ticks no frame, so effects that
// need one show only after a later wait or frames step.
template <class Op>
StepResult on_element(const ScriptDriver& d, Engine& engine, const std::string& path, Op op) {
  std::string error;
  GameObject* o = d.resolve(path, &error);
  if (!o) return StepResult::fail(error);
  auto* ui = engine.services().get<UiSystem>();
  if (!ui) return StepResult::fail("no UI system in this run");
  std::string why = op(*ui, *o);
  return why.empty() ? StepResult::pass() : StepResult::fail(why);
}
}  // namespace

StepResult ScriptDriver::click(const std::string& path) {
  return on_element(*this, engine_, path, [](UiSystem& ui, GameObject& o) { return ui.click(o); });
}
StepResult ScriptDriver::press(const std::string& path) {
  return on_element(*this, engine_, path, [](UiSystem& ui, GameObject& o) { return ui.press(o); });
}
StepResult ScriptDriver::release(const std::string& path) {
  return on_element(*this, engine_, path, [](UiSystem& ui, GameObject& o) { return ui.release(o); });
}

// --- The pointer as a finger -------------------------------------------------------------

namespace {
// Heading about the world up axis, degrees (0 = +z, 90 = +x).
float heading_of(const GameObject& o) {
  const Vec3 f = o.transform().forward();
  // x comes first because the angle starts at +z: a forward of (1, 0, 0) gives atan2(1, 0), which
  // is 90 degrees. An object facing straight up or down has no meaningful heading.
  return glm::degrees(std::atan2(f.x, f.z));
}

// Brings an angle into the range above -180 up to 180, so that headings on both sides of the jump
// compare well: from 170 to -170 is -340, which wraps to 20.
float wrapped(float degrees) {
  degrees = std::fmod(degrees, 360.f);
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}
}  // namespace

// Turns the object into a screen point, checks that a pointer there would reach it, and presses
// through pointer_down_at. Where press hands the object to the UI system, this goes through the
// input service as a touch does.
StepResult ScriptDriver::pointer_down(const std::string& path) {
  std::string error;
  GameObject* o = resolve(path, &error);
  if (!o) return StepResult::fail(error);
  if (!o->active_in_hierarchy()) return StepResult::fail("object is inactive");
  auto* ui = engine_.services().get<UiSystem>();
  if (!ui) return StepResult::fail("no UI system in this run");
  std::optional<Vec2> point;
  // An element with a RectTransform is touched at the centre of its rectangle, converted to screen
  // space; anything else needs the raycaster to tell where a camera shows it.
  if (auto g = ui->geometry(*o); g && o->get_component<RectTransform>()) {
    point = g->local_to_screen.apply(g->local_rect.center());
  } else if (const auto* world = engine_.services().get<WorldPointerRaycaster>()) {
    point = world->screen_point_of(*o);
    if (!point) return StepResult::fail("no camera shows the object");
  } else {
    return StepResult::fail("object is not on a canvas, and pointers do not reach 3D objects in this run");
  }
  // Only where a finger on that point would reach the object (or something on it).
  GameObject* reached = ui->pointer_target(*point);
  // A hit on a child counts, such as a label lying on its button. When something else is in front,
  // the step fails here and no press is sent to the wrong object.
  if (reached != o && !(reached && reached->is_child_of(*o)))
    return StepResult::fail(reached ? fmt::format("the pointer there reaches {}", reached->path())
                                    : std::string("nothing under the pointer there takes it"));
  return pointer_down_at(*point);
}

StepResult ScriptDriver::pointer_down_at(Vec2 point) {
  auto* input = engine_.services().get<Input>();
  if (!input) return StepResult::fail("no input service in this run");
  // There is a single pointer, so presses and releases must alternate; pointer_held_ keeps that
  // rule for both methods.
  if (pointer_held_) return StepResult::fail("the pointer is already down (pointer-up first)");
  pointer_position_ = point;
  pointer_held_ = true;
  input->mouse_button_down(0, point);
  // One frame passes so that the game sees the button down before the next step, even if that is
  // pointer-up.
  return frames(1);
}

// Spreads the move evenly over the frames of the given time, at least one. For 0.05 s there are 3
// steps, so a delta of 30 pixels moves 10 a frame. The pointer need not be held; it moves on from
// the last known position.
StepResult ScriptDriver::pointer_move(Vec2 delta, double seconds) {
  auto* input = engine_.services().get<Input>();
  if (!input) return StepResult::fail("no input service in this run");
  const int steps = std::max(1, frames_for_seconds(seconds));
  const Vec2 start = pointer_position_;
  for (int i = 1; i <= steps; ++i) {
    // Worked out from start each time and not added up, so rounding does not build up and the last
    // step, with factor 1, lands on start + delta.
    pointer_position_ = start + delta * (static_cast<float>(i) / static_cast<float>(steps));
    input->mouse_move(pointer_position_);
    // Ends the move early when the game quits.
    if (StepResult r = frames(1); !r) return r;
  }
  return StepResult::pass();
}

StepResult ScriptDriver::pointer_up() {
  auto* input = engine_.services().get<Input>();
  if (!input) return StepResult::fail("no input service in this run");
  if (!pointer_held_) return StepResult::fail("the pointer is not down");
  pointer_held_ = false;
  // Released where the last press or move left the pointer, which is why pointer_position_
  // outlives those steps.
  input->mouse_button_up(0, pointer_position_);
  return frames(1);
}

StepResult ScriptDriver::mark_heading(const std::string& path) {
  std::string error;
  GameObject* o = resolve(path, &error);
  if (!o) return StepResult::fail(error);
  // Stored under the path as written, so expect-heading-change must spell it the same way. Marking
  // again replaces the old heading, and checking does not remove it.
  marked_headings_[path] = heading_of(*o);
  return StepResult::pass();
}

StepResult ScriptDriver::expect_heading_change(const std::string& path, double degrees, double tolerance) {
  std::string error;
  GameObject* o = resolve(path, &error);
  if (!o) return StepResult::fail(error);
  auto mark = marked_headings_.find(path);
  if (mark == marked_headings_.end()) return StepResult::fail("its heading was not marked (mark-heading first)");
  // Signed turn since the mark, positive from +z towards +x. Whole turns are lost in the wrapping,
  // so 370 wanted is the same as 10.
  const float turned = wrapped(heading_of(*o) - mark->second);
  const float want = wrapped(static_cast<float>(degrees));
  // The difference is wrapped as well: a turn of 179 against a wanted -179 differs by 358, which
  // wraps to -2 and is 2 degrees off.
  if (std::abs(wrapped(turned - want)) <= tolerance) return StepResult::pass();
  return StepResult::fail(fmt::format("it turned {:.2f} degrees", turned));
}

StepResult ScriptDriver::key_down(const std::string& key) {
  auto* input = engine_.services().get<Input>();
  if (!input) return StepResult::fail("no input service in this run");
  // No frame is ticked, so several key steps in a row fall between the same two frames.
  return input->key_down(key) ? StepResult::pass() : StepResult::fail(fmt::format("no key is called '{}'", key));
}

StepResult ScriptDriver::key_up(const std::string& key) {
  auto* input = engine_.services().get<Input>();
  if (!input) return StepResult::fail("no input service in this run");
  return input->key_up(key) ? StepResult::pass() : StepResult::fail(fmt::format("no key is called '{}'", key));
}

// Runs an operation on a component of the object at path or, when path is empty, on an instance
// found in the loaded scenes. Names and arguments are checked again here, because objects can be
// resolved only now.
StepResult ScriptDriver::call(const std::string& path, const std::string& component_operation, std::optional<std::string> argument) {
  auto dot = component_operation.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == component_operation.size())
    return StepResult::fail(fmt::format("'{}' is not Component.Operation", component_operation));
  std::string type_name = component_operation.substr(0, dot);
  std::string op_name = component_operation.substr(dot + 1);

  GameObject* target = nullptr;
  if (!path.empty()) {
    std::string error;
    target = resolve(path, &error);
    if (!target) return StepResult::fail(error);
  }
  // A GameObject is no component, so its one operation is carried out directly and not through the
  // registry.
  if (type_name == "GameObject") {
    if (op_name != "set_active") return StepResult::fail(fmt::format("GameObject has no operation {}", op_name));
    if (!target) return StepResult::fail("GameObject.set_active needs the PATH of the object");
    try {
      bool on = std::get<bool>(convert_argument(argument.value_or(""), ArgumentKind::Bool));
      target->set_active(on);
      return StepResult::pass();
    } catch (const std::invalid_argument&) {
      return StepResult::fail(fmt::format("'{}' is not true or false", argument.value_or("")));
    }
  }
  const TypeInfo* type = engine_.registry().find(type_name);
  if (!type) return StepResult::fail(fmt::format("unknown component type {}", type_name));
  const OperationInfo* op = type->find_operation(op_name);
  if (!op) return StepResult::fail(fmt::format("{} has no operation {}", type_name, op_name));
  // With a path the search stays on that object; the scenes are searched only when no path was
  // given.
  Component* component = target ? target->get_component(type_name) : single_instance(type_name);
  if (!component)
    return StepResult::fail(target ? fmt::format("{} has no {}", path, type_name) : fmt::format("no {} in the loaded scenes", type_name));

  OperationArgument arg;
  // Text is passed on as written. Only object arguments are changed below, since turning a path
  // into a handle needs resolve.
  if (argument) arg = *argument;
  if (op->argument == ArgumentKind::Object && argument && *argument != "null") {
    std::string error;
    GameObject* o = resolve(*argument, &error);
    if (!o) return StepResult::fail(error);
    arg = Handle<GameObject>(o);
  } else if (op->argument == ArgumentKind::Object) {
    // Writing null, or nothing, passes an empty handle on purpose; a path that finds no object has
    // failed above and never arrives as null.
    arg = Handle<GameObject>();
  }
  std::string error;
  try {
    // The call can fail in two ways: false with a reason, or an exception from the operation. Both
    // end as a failed step, so the exception does not leave the driver.
    if (!engine_.registry().call(*component, op_name, arg, &error)) return StepResult::fail(error);
  } catch (const std::exception& e) {
    return StepResult::fail(fmt::format("{} failed: {}", component_operation, e.what()));
  }
  return StepResult::pass();
}

StepResult ScriptDriver::autopilot(bool on) {
  // A hook takes over completely; without one the component is found by its type name, so this
  // code needs none of its declarations.
  if (hooks_.autopilot) {
    std::string why = hooks_.autopilot(on);
    return why.empty() ? StepResult::pass() : StepResult::fail(why);
  }
  const TypeInfo* type = engine_.registry().find("Autopilot");
  if (!type) return StepResult::fail("this build has no autopilot");
  Component* pilot = single_instance("Autopilot");
  // Told apart from the failure above: the type is registered, but no loaded scene holds an
  // instance.
  if (!pilot) return StepResult::fail("no Autopilot in the loaded scenes (it drives a player vehicle in a drive scene)");
  std::string error;
  try {
    if (!engine_.registry().call(*pilot, "SetEnabled", on, &error)) return StepResult::fail(error);
  } catch (const std::exception& e) {
    return StepResult::fail(fmt::format("Autopilot.SetEnabled failed: {}", e.what()));
  }
  return StepResult::pass();
}

// --- Expectations --------------------------------------------------------------------------

StepResult ScriptDriver::expect_active(const std::string& path) {
  std::string error;
  GameObject* o = resolve(path, &error);
  if (!o) return StepResult::fail(error);
  if (o->active_in_hierarchy()) return StepResult::pass();
  if (!o->active_self()) return StepResult::fail("object is inactive");
  // The object itself is switched on, so the cause lies above it. The walk names the nearest
  // inactive parent: with A and B both off, A/B/C reports B.
  for (GameObject* p = o->parent(); p; p = p->parent())
    if (!p->active_self()) return StepResult::fail(fmt::format("object is inactive (its parent {} is)", p->path()));
  return StepResult::fail("object is inactive");
}

StepResult ScriptDriver::expect_inactive(const std::string& path) {
  std::string error;
  GameObject* o = resolve(path, &error);
  if (!o) return StepResult::fail(error);
  // An object under an inactive parent counts as inactive, but one that cannot be found has failed
  // above and does not pass as inactive.
  return o->active_in_hierarchy() ? StepResult::fail("object is active") : StepResult::pass();
}

StepResult ScriptDriver::expect_text(const std::string& path, const std::string& text) {
  std::string error;
  GameObject* o = resolve(path, &error);
  if (!o) return StepResult::fail(error);
  Text* label = o->get_component<Text>();
  // Its own text comes first, then one among its children, so a script can name a button and not
  // its label. The comparison is exact, including case and spaces.
  if (!label) label = o->get_component_in_children<Text>(true);
  if (!label) return StepResult::fail("object has no text");
  if (label->text == text) return StepResult::pass();
  return StepResult::fail(fmt::format("text is \"{}\"", label->text));
}

StepResult ScriptDriver::expect_event(std::string_view service, const std::string& name) {
  if (!hooks_.expect_event) return StepResult::fail("no analytics services in this run");
  std::string why = hooks_.expect_event(service, name);
  return why.empty() ? StepResult::pass() : StepResult::fail(why);
}

StepResult ScriptDriver::expect_log(const std::string& text) {
  // The driver does not clear the log between steps, so a line from an earlier step satisfies this
  // check, and in the same way fails expect_no_log.
  if (log_->contains(text)) return StepResult::pass();
  return StepResult::fail(log_->lines().empty() ? std::string("nothing was logged")
                                                : fmt::format("not logged (last line: \"{}\")", log_->lines().back()));
}

StepResult ScriptDriver::expect_no_log(const std::string& text) {
  if (!log_->contains(text)) return StepResult::pass();
  return StepResult::fail(fmt::format("\"{}\" was logged", text));
}

StepResult ScriptDriver::screenshot(const std::filesystem::path& file) {
  if (!hooks_.screenshot) return StepResult::fail("screenshots need a renderer, and this run has none");
  std::string why = hooks_.screenshot(file);
  return why.empty() ? StepResult::pass() : StepResult::fail(why);
}

StepResult ScriptDriver::set_clock(const std::string& iso8601) {
  // Parsed a second time because the step carries the text, not the moment that check_step read
  // from it.
  auto moment = parse_iso8601(iso8601);
  if (!moment) return StepResult::fail(fmt::format("'{}' is not an ISO 8601 date and time", iso8601));
  WallClock* clock = engine_.services().get<WallClock>();
  if (!clock) return StepResult::fail("this engine has no wall clock");
  clock->set(*moment);
  return StepResult::pass();
}

StepResult ScriptDriver::advance_clock(double seconds) {
  WallClock* clock = engine_.services().get<WallClock>();
  if (!clock) return StepResult::fail("this engine has no wall clock");
  // The cast drops any fraction finer than the clock's unit. A negative number moves the clock
  // back, and unlike wait no frames are run.
  clock->advance(std::chrono::duration_cast<WallClock::Duration>(std::chrono::duration<double>(seconds)));
  return StepResult::pass();
}

// --- One script step -----------------------------------------------------------------------

StepResult ScriptDriver::run(const ScriptStep& step) {
  // Relies on parse_script having checked the step: arguments are read by index, and number does
  // not notice bad text, which strtod turns into 0. A step built by hand must keep to the same
  // counts and forms.
  const auto& a = step.args;
  auto number = [](const std::string& s) { return std::strtod(s.c_str(), nullptr); };
  switch (step.command) {
    case ScriptCommand::DataDir: return data_dir(a[0]);
    case ScriptCommand::SetPref: return set_pref(a[0], a[1], a[2]);
    case ScriptCommand::LoadScene: return load_scene(a[0]);
    case ScriptCommand::Wait: return wait(number(a[0]));
    // The parser limits the count to 5,184,000, so the cast to int loses nothing.
    case ScriptCommand::Frames: return frames(static_cast<int>(std::strtol(a[0].c_str(), nullptr, 10)));
    case ScriptCommand::WaitForPref: return wait_for_pref(a[0], a[1], number(a[2]));
    case ScriptCommand::WaitForActive: return wait_for_active(a[0], number(a[1]));
    case ScriptCommand::WaitForScene: return wait_for_scene(a[0], number(a[1]));
    case ScriptCommand::Click: return click(a[0]);
    case ScriptCommand::Press: return press(a[0]);
    case ScriptCommand::Release: return release(a[0]);
    case ScriptCommand::Call:
      // shape_call has put the path first, empty when the script gave none, so the operation is at
      // 1 and an argument, if any, at 2.
      return call(a.at(0), a.at(1), a.size() > 2 ? std::optional<std::string>(a[2]) : std::nullopt);
    case ScriptCommand::KeyDown: return key_down(a[0]);
    case ScriptCommand::KeyUp: return key_up(a[0]);
    case ScriptCommand::Autopilot: return autopilot(a[0] == "on");
    case ScriptCommand::ExpectPref: return expect_pref(a[0], a[1]);
    case ScriptCommand::ExpectActive: return expect_active(a[0]);
    case ScriptCommand::ExpectInactive: return expect_inactive(a[0]);
    case ScriptCommand::ExpectText: return expect_text(a[0], a[1]);
    case ScriptCommand::ExpectScene: return expect_scene(a[0]);
    case ScriptCommand::ExpectEvent: return expect_event(a[0], a[1]);
    case ScriptCommand::ExpectLog: return expect_log(a[0]);
    case ScriptCommand::ExpectNoLog: return expect_no_log(a[0]);
    case ScriptCommand::Echo:
      // Printed at once: a harness watching the output learns that every step before it is done.
      offroad::log(a[0]);
      std::fflush(stdout);
      return StepResult::pass();
    case ScriptCommand::Screenshot: return screenshot(a[0]);
    case ScriptCommand::SetClock: return set_clock(a[0]);
    case ScriptCommand::AdvanceClock: return advance_clock(number(a[0]));
    case ScriptCommand::PointerDown:
      // Two arguments are a point in pixels, one is an object's path.
      if (a.size() == 2) return pointer_down_at({static_cast<float>(number(a[0])), static_cast<float>(number(a[1]))});
      return pointer_down(a[0]);
    case ScriptCommand::PointerMove:
      // Without a time this passes 0 seconds, which pointer_move raises to a single frame.
      return pointer_move({static_cast<float>(number(a[0])), static_cast<float>(number(a[1]))}, a.size() == 3 ? number(a[2]) : 0);
    case ScriptCommand::PointerUp: return pointer_up();
    case ScriptCommand::MarkHeading: return mark_heading(a[0]);
    // The tolerance is half a degree unless the script gives one.
    case ScriptCommand::ExpectHeadingChange: return expect_heading_change(a[0], number(a[1]), a.size() == 3 ? number(a[2]) : 0.5);
  }
  // The enumerators all return above, so only a value outside them gets here, or a new command
  // that has no case yet.
  return StepResult::fail("unknown command");
}

}  // namespace offroad
