/*
 * Queues input from SDL events and direct calls, then turns the queue into state that stays fixed
 * for a frame. Key, pointer and axis input waits in pending_ until begin_frame, which clears the
 * previous frame's changes, applies the queue in arrival order, derives buttons from triggers and
 * sticks, and moves the smoothed axes. A key counts as held while at least one source holds it, so
 * the keyboard, several pads and the derived buttons can share one table. The reading methods
 * therefore show a fed event after the next begin_frame, not at once.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace offroad {

namespace {
// Sources that hold keys (gamepads use their SDL instance ids, which are >= 0).
constexpr int kKeyboardSource = -100;
// The pad behind gamepad input fed by name through key_down, key_up and gamepad_axis. It has no
// SDL controller and is created on first use.
constexpr int kVirtualPad = -1;
// A mouse movement of 20 pixels reads as 2.0 on the axis, and one wheel notch as 0.1.
constexpr float kMouseAxisScale = 0.1f;
}  // namespace

// One queued event; the kind decides which fields count. Keys and pad buttons carry a canonical
// name, Wheel puts its notches in position, and PadAxis has the pad in id and the axis index in
// position.x.
struct Input::Pending {
  enum Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseDown, MouseUp, Wheel,
              PadAxis, PadButtonDown, PadButtonUp, PadRemoved, ReleaseAll };
  Kind kind;
  std::string name;
  int id = 0;  // finger, mouse button, pad or axis index
  Vec2 position{0, 0};
  float value = 0;
  bool from_touch = false;  // a mouse event SDL made from a finger
};

// Owns the SDL handle, so erasing a pad from gamepads_ also closes its controller. The axes are
// indexed by SDL's axis numbers.
struct Input::Gamepad {
  SDL_GameController* controller = nullptr;
  std::array<float, kGamepadAxisCount> axes{};
  ~Gamepad() {
    if (controller) SDL_GameControllerClose(controller);
  }
};

// Defaulted here because Pending and Gamepad are complete types only from this point on.
Input::Input() = default;
Input::~Input() = default;

Input& Input::install(Engine& engine) {
  // A second call returns the existing instance and does not read the settings again.
  if (Input* existing = engine.services().get<Input>()) return *existing;
  auto input = std::make_unique<Input>();
  input->set_controls(ControlMapping::from_settings(engine.settings()));
  Input& ref = engine.services().add(std::move(input));
  engine.add_system(ref);
  return ref;
}

// --- Feeding ---------------------------------------------------------------------------

bool Input::key_down(std::string_view name) {
  // The name is resolved before queueing, so an unknown one returns false and leaves no event.
  // Names that resolve to a "Gamepad." key go to the virtual pad.
  auto key = canonical_key_name(name);
  if (!key) return false;
  if (key->rfind("Gamepad.", 0) == 0) pending_.push_back({Pending::PadButtonDown, *key, kVirtualPad});
  else pending_.push_back({Pending::KeyDown, *key});
  return true;
}

bool Input::key_up(std::string_view name) {
  auto key = canonical_key_name(name);
  if (!key) return false;
  if (key->rfind("Gamepad.", 0) == 0) pending_.push_back({Pending::PadButtonUp, *key, kVirtualPad});
  else pending_.push_back({Pending::KeyUp, *key});
  return true;
}

void Input::touch_down(int finger, Vec2 p) { pending_.push_back({Pending::TouchDown, {}, finger, p}); }
void Input::touch_move(int finger, Vec2 p) { pending_.push_back({Pending::TouchMove, {}, finger, p}); }
void Input::touch_up(int finger, Vec2 p) { pending_.push_back({Pending::TouchUp, {}, finger, p}); }
void Input::touch_cancel(int finger) { pending_.push_back({Pending::TouchCancel, {}, finger}); }
void Input::mouse_move(Vec2 p) { pending_.push_back({Pending::MouseMove, {}, 0, p}); }
void Input::mouse_button_down(int button, Vec2 p) { pending_.push_back({Pending::MouseDown, {}, button, p}); }
void Input::mouse_button_up(int button, Vec2 p) { pending_.push_back({Pending::MouseUp, {}, button, p}); }
void Input::mouse_wheel(Vec2 notches) { pending_.push_back({Pending::Wheel, {}, 0, notches}); }
// Queued like the rest: presses fed before it are released, while those fed after it in the same
// frame stand.
void Input::release_all() { pending_.push_back({Pending::ReleaseAll, {}}); }

bool Input::gamepad_axis(std::string_view axis, float value) {
  int index = gamepad_axis_index(axis);
  if (index < 0) return false;
  Pending p{Pending::PadAxis, {}, kVirtualPad};
  p.value = value;
  // The id already names the pad, so the axis index travels in position.x; a float holds such
  // small integers exactly.
  p.position.x = static_cast<float>(index);
  pending_.push_back(p);
  return true;
}

void Input::set_screen_size(Vec2 size) {
  // An empty size is ignored, which keeps the last usable one for scaling finger positions.
  if (size.x > 0 && size.y > 0) screen_size_ = size;
}

void Input::handle_sdl_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A repeat that came after a ReleaseAll would press the key again, although it never went
      // down anew.
      if (e.key.repeat) return;
      std::string name = key_name_for_sdl_keycode(e.key.keysym.sym);
      if (name.empty()) return;
      pending_.push_back({e.type == SDL_KEYDOWN ? Pending::KeyDown : Pending::KeyUp, name});
      return;
    }
    case SDL_MOUSEMOTION: {
      Pending p{Pending::MouseMove, {}, 0, {float(e.motion.x), float(e.motion.y)}};
      // SDL also reports fingers as mouse events. The mark lets these update the mouse state
      // without sending a second set of pointer events beside the finger's own.
      p.from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
      pending_.push_back(p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Left, right and middle become 0, 1 and 2; further buttons are dropped.
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button < 0) return;
      Pending p{e.type == SDL_MOUSEBUTTONDOWN ? Pending::MouseDown : Pending::MouseUp, {}, button, {float(e.button.x), float(e.button.y)}};
      p.from_touch = e.button.which == SDL_TOUCH_MOUSEID;
      pending_.push_back(p);
      return;
    }
    case SDL_MOUSEWHEEL: {
      // With the flipped direction SDL reports the values negated, so this turns them back.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      pending_.push_back({Pending::Wheel, {}, 0, {flip * float(e.wheel.x), flip * float(e.wheel.y)}});
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window: x = 0.5 on a width of 1280 becomes
      // 640.
      Vec2 p{e.tfinger.x * screen_size_.x, e.tfinger.y * screen_size_.y};
      int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        touch_down(finger_slot(finger), p);
      } else {
        auto it = finger_ids_.find(finger);
        // A finger without an id was not seen going down or was dropped by a ReleaseAll, so its
        // motion and lift are ignored.
        if (it == finger_ids_.end()) return;
        if (e.type == SDL_FINGERMOTION) touch_move(it->second, p);
        else {
          touch_up(it->second, p);
          // The id is free at once, although the lift is still queued. A new finger may take it in
          // the same frame, because the queue applies the lift before the new press.
          free_finger(finger);
        }
      }
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For this event SDL passes a device index, but later events name the pad by instance id, so
      // the id is fetched below and used as the map key.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        log_warning(fmt::format("A gamepad could not be opened: {}", SDL_GetError()));
        return;
      }
      int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      auto pad = std::make_unique<Gamepad>();
      pad->controller = c;
      gamepads_[id] = std::move(pad);
      log(fmt::format("Gamepad connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // Queued rather than done at once, so button events that arrived earlier are applied before
      // the pad's holds are released.
      pending_.push_back({Pending::PadRemoved, {}, static_cast<int>(e.cdevice.which)});
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      std::string name = gamepad_button_name(e.cbutton.button);
      if (name.empty()) return;
      pending_.push_back({e.type == SDL_CONTROLLERBUTTONDOWN ? Pending::PadButtonDown : Pending::PadButtonUp, name,
                          static_cast<int>(e.cbutton.which)});
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // The index is later used on the axes array without another check.
      if (e.caxis.axis >= kGamepadAxisCount) return;
      Pending p{Pending::PadAxis, {}, static_cast<int>(e.caxis.which)};
      // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
      p.value = std::clamp(e.caxis.value / 32767.f, -1.f, 1.f);
      p.position.x = static_cast<float>(e.caxis.axis);
      pending_.push_back(p);
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) set_screen_size({float(e.window.data1), float(e.window.data2)});
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
      return;
    default:
      return;
  }
}

int Input::finger_slot(int64_t sdl_finger) {
  // Maps SDL's arbitrary finger ids to small ones. With 0 and 1 down, lifting 0 gives the next
  // finger 0 again.
  if (auto it = finger_ids_.find(sdl_finger); it != finger_ids_.end()) return it->second;
  int id = 0;  // the lowest id no finger down uses
  while (std::any_of(finger_ids_.begin(), finger_ids_.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
  finger_ids_[sdl_finger] = id;
  return id;
}

void Input::free_finger(int64_t sdl_finger) { finger_ids_.erase(sdl_finger); }

// --- The frame -------------------------------------------------------------------------

void Input::press(int source, const std::string& key) {
  auto& sources = held_[key];
  bool was_held = !sources.empty();
  sources.insert(source);
  if (!was_held) went_down_.insert(key);
}

// A source that does not hold the key changes nothing. The entry is erased with its last source
// because get_key and action_held test only whether the key is present, so an empty set would read
// as held.
void Input::release(int source, const std::string& key) {
  auto it = held_.find(key);
  if (it == held_.end() || !it->second.erase(source)) return;
  if (it->second.empty()) {
    held_.erase(it);
    went_up_.insert(key);
  }
}

void Input::apply(const Pending& e) {
  // Finished touches stay in touches_ until the next begin_frame and may share their id with a new
  // finger, so they are skipped.
  auto touch_index = [&](int finger) -> Touch* {
    for (auto& t : touches_)
      if (t.finger_id == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
  };
  switch (e.kind) {
    case Pending::KeyDown: press(kKeyboardSource, e.name); break;
    case Pending::KeyUp: release(kKeyboardSource, e.name); break;
    case Pending::PadButtonDown:
      if (e.id == kVirtualPad && !gamepads_.count(kVirtualPad)) gamepads_[kVirtualPad] = std::make_unique<Gamepad>();
      press(e.id, e.name);
      break;
    case Pending::PadButtonUp: release(e.id, e.name); break;
    case Pending::PadAxis: {
      if (e.id == kVirtualPad && !gamepads_.count(kVirtualPad)) gamepads_[kVirtualPad] = std::make_unique<Gamepad>();
      auto it = gamepads_.find(e.id);
      // Values from a pad that is not open are dropped.
      if (it != gamepads_.end()) it->second->axes[static_cast<size_t>(e.position.x)] = e.value;
      break;
    }
    case Pending::PadRemoved: {
      // The keys are collected first because release can erase from held_, which must not happen
      // while iterating over it.
      std::vector<std::string> keys;
      for (const auto& [key, sources] : held_)
        if (sources.count(e.id)) keys.push_back(key);
      for (const auto& key : keys) release(e.id, key);
      gamepads_.erase(e.id);
      break;
    }
    case Pending::TouchDown: {
      if (Touch* t = touch_index(e.id)) {  // a finger we missed going up: end it first
        t->phase = TouchPhase::Canceled;
        pointer_events_.push_back({e.id, PointerPhase::Cancel, t->position});
      }
      touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});
      pointer_events_.push_back({e.id, PointerPhase::Down, e.position});
      break;
    }
    case Pending::TouchMove:
      if (Touch* t = touch_index(e.id)) {
        // Steps add up within a frame: moves of 3 and then 4 pixels give a delta of 7.
        t->delta_position += e.position - t->position;
        t->position = e.position;
        // Began survives a move in the same frame, so a reader still sees the touch start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        pointer_events_.push_back({e.id, PointerPhase::Move, e.position});
      }
      break;
    case Pending::TouchUp:
      if (Touch* t = touch_index(e.id)) {
        t->delta_position += e.position - t->position;
        t->position = e.position;
        // A finger that lands and lifts within one frame shows only Ended in touches_, while
        // pointer_events_ carries both Down and Up.
        t->phase = TouchPhase::Ended;
        pointer_events_.push_back({e.id, PointerPhase::Up, e.position});
      }
      break;
    case Pending::TouchCancel:
      if (Touch* t = touch_index(e.id)) {
        t->phase = TouchPhase::Canceled;
        pointer_events_.push_back({e.id, PointerPhase::Cancel, t->position});
      }
      break;
    case Pending::MouseMove:
      mouse_delta_ += e.position - mouse_position_;
      mouse_position_ = e.position;
      // Pointer id -1 stands for the mouse; the slots given to SDL fingers start at 0.
      if (!e.from_touch) pointer_events_.push_back({-1, PointerPhase::Move, e.position});
      break;
    case Pending::MouseDown:
    case Pending::MouseUp: {
      if (e.id < 0 || e.id > 2) break;
      auto b = static_cast<size_t>(e.id);
      mouse_delta_ += e.position - mouse_position_;
      mouse_position_ = e.position;
      bool down = e.kind == Pending::MouseDown;
      // A repeated press or release changes no edge, though its position has already been taken
      // over.
      if (mouse_held_[b] == down) break;
      mouse_held_[b] = down;
      (down ? mouse_down_ : mouse_up_)[b] = true;
      // Only the left button acts as a pointer; the others are read through the get_mouse_button
      // methods.
      if (b == 0 && !e.from_touch) pointer_events_.push_back({-1, down ? PointerPhase::Down : PointerPhase::Up, e.position});
      break;
    }
    case Pending::Wheel:
      wheel_ += e.position;
      pointer_events_.push_back({-1, PointerPhase::Scroll, mouse_position_, e.position});
      break;
    case Pending::ReleaseAll: {
      // Copied out first, since release changes both held_ and the source sets being walked here.
      std::vector<std::pair<std::string, int>> holds;
      for (const auto& [key, sources] : held_)
        for (int s : sources) holds.emplace_back(key, s);
      for (const auto& [key, s] : holds) release(s, key);
      // Without this, update_gamepad_buttons would press the trigger and stick buttons again later
      // in the same frame.
      for (auto& pad : gamepads_) pad.second->axes.fill(0);
      for (size_t b = 0; b < 3; ++b)
        if (mouse_held_[b]) {
          mouse_held_[b] = false;
          mouse_up_[b] = true;
          if (b == 0) pointer_events_.push_back({-1, PointerPhase::Up, mouse_position_});
        }
      for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
          t.phase = TouchPhase::Canceled;
          pointer_events_.push_back({t.finger_id, PointerPhase::Cancel, t.position});
        }
      finger_ids_.clear();
      break;
    }
  }
}

// Takes the value with the largest deflection over all pads and keeps its sign: -0.8 beats 0.5.
// Without pads the result is 0.
float Input::stick(int axis_index) const {
  float best = 0;
  for (const auto& [id, pad] : gamepads_) {
    float v = pad->axes[static_cast<size_t>(axis_index)];
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

void Input::update_gamepad_buttons() {
  // Triggers and stick directions as buttons, from the strongest pad.
  constexpr float kHalf = 0.5f;
  // SDL's stick y grows downwards, so up is the negative side. Axes 4 and 5 are the triggers.
  const std::pair<const char*, bool> derived[] = {
      {"Gamepad.LeftTrigger", stick(4) > kHalf},    {"Gamepad.RightTrigger", stick(5) > kHalf},
      {"Gamepad.LeftStickLeft", stick(0) < -kHalf}, {"Gamepad.LeftStickRight", stick(0) > kHalf},
      {"Gamepad.LeftStickUp", stick(1) < -kHalf},   {"Gamepad.LeftStickDown", stick(1) > kHalf},
  };
  // A source of its own keeps these holds apart from the same button pressed by name on the
  // virtual pad, so releasing one leaves the other.
  constexpr int kDerivedSource = -200;
  for (const auto& [name, on] : derived) {
    std::string key(name);
    bool held = held_.count(key) && held_.at(key).count(kDerivedSource);
    if (on && !held) press(kDerivedSource, key);
    else if (!on && held) release(kDerivedSource, key);
  }
}

// The first three names pull towards -1 and the last three towards 1. Several keys on one side
// count once, and both sides together cancel to 0.
float Input::key_direction(std::string_view na, std::string_view nb, std::string_view npad, std::string_view pa,
                           std::string_view pb, std::string_view ppad) const {
  float d = 0;
  if (get_key(na) || get_key(nb) || get_key(npad)) d -= 1;
  if (get_key(pa) || get_key(pb) || get_key(ppad)) d += 1;
  return d;
}

void Input::update_axes(float dt) {
  // Moves the value at a limited speed. With sensitivity 3 and dt 0.1, a press takes it from 0 to
  // 0.3; if it was at -0.6, it first drops to 0 and also ends at 0.3.
  auto smooth = [&](float& value, float target) {
    if (target != 0 && value * target < 0) value = 0;  // snap: the other way starts from 0
    if (target != 0) value = move_towards(value, target, sensitivity * dt);
    else value = move_towards(value, 0, gravity * dt);
  };
  smooth(horizontal_, key_direction("Left", "A", "Gamepad.DPadLeft", "Right", "D", "Gamepad.DPadRight"));
  smooth(vertical_, key_direction("Down", "S", "Gamepad.DPadDown", "Up", "W", "Gamepad.DPadUp"));
}

// Must run once per frame before the state is read; the edges and deltas below describe just the
// events applied here.
void Input::begin_frame(Engine& engine) {
  went_down_.clear();
  went_up_.clear();
  mouse_down_.fill(false);
  mouse_up_.fill(false);
  mouse_delta_ = {0, 0};
  wheel_ = {0, 0};
  pointer_events_.clear();
  // Fingers that ended last frame are gone; the rest have not moved yet this frame.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta_position = {0, 0};
  }
  std::vector<Pending> events;
  // Empties the queue before applying it, so input fed from here on belongs to the next frame.
  events.swap(pending_);
  for (const auto& e : events) apply(e);
  // Follows the events because it reads the axis values they set. Its presses and releases still
  // count for this frame.
  update_gamepad_buttons();
  // Unscaled time keeps the key axes responding at the same rate whatever the time scale.
  update_axes(engine.time().unscaled_delta_time);
}

// --- Reading ---------------------------------------------------------------------------

bool Input::get_key(std::string_view name) const {
  // Other spellings of a key find the same entry, and an unknown name reads as not held.
  auto key = canonical_key_name(name);
  return key && held_.count(*key);
}
bool Input::get_key_down(std::string_view name) const {
  auto key = canonical_key_name(name);
  // A tap that begins and ends within one frame reads true here and in get_key_up, but false in
  // get_key.
  return key && went_down_.count(*key);
}
bool Input::get_key_up(std::string_view name) const {
  auto key = canonical_key_name(name);
  return key && went_up_.count(*key);
}

bool Input::get_mouse_button(int b) const { return b >= 0 && b < 3 && mouse_held_[static_cast<size_t>(b)]; }
bool Input::get_mouse_button_down(int b) const { return b >= 0 && b < 3 && mouse_down_[static_cast<size_t>(b)]; }
bool Input::get_mouse_button_up(int b) const { return b >= 0 && b < 3 && mouse_up_[static_cast<size_t>(b)]; }

float Input::get_axis(std::string_view axis) const {
  auto with_stick = [&](float keys, float stick_value) {
    // Rescales the range beyond the dead zone so that it starts at 0 and still reaches 1: with a
    // dead zone of 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5. The stronger of stick and keys wins;
    // they are not added.
    float s = std::fabs(stick_value) < dead_zone ? 0.f
                                                 : std::copysign((std::fabs(stick_value) - dead_zone) / (1 - dead_zone), stick_value);
    return std::fabs(s) > std::fabs(keys) ? s : keys;
  };
  if (axis == "Horizontal") return with_stick(horizontal_, stick(0));
  // The stick's y is negated so that up is positive, as with the keys; Mouse Y is turned the same
  // way.
  if (axis == "Vertical") return with_stick(vertical_, -stick(1));
  if (axis == "Mouse X") return mouse_delta_.x * kMouseAxisScale;
  if (axis == "Mouse Y") return -mouse_delta_.y * kMouseAxisScale;
  if (axis == "Mouse ScrollWheel") return wheel_.y * kMouseAxisScale;
  // The insert succeeds once per name, so an axis polled each frame logs a single error.
  if (unknown_axes_reported_.insert(std::string(axis)).second)
    log_error(fmt::format("Input axis \"{}\" is not set up (known: Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel)", axis));
  return 0;
}

float Input::get_axis_raw(std::string_view axis) const {
  auto with_stick = [&](float keys, float stick_value) {
    // Skips both the smoothing and the rescaling: with a dead zone of 0.2, a stick at 0.6 stays
    // 0.6.
    float s = std::fabs(stick_value) < dead_zone ? 0.f : stick_value;
    return std::fabs(s) > std::fabs(keys) ? s : keys;
  };
  if (axis == "Horizontal")
    return with_stick(key_direction("Left", "A", "Gamepad.DPadLeft", "Right", "D", "Gamepad.DPadRight"), stick(0));
  if (axis == "Vertical")
    return with_stick(key_direction("Down", "S", "Gamepad.DPadDown", "Up", "W", "Gamepad.DPadUp"), -stick(1));
  // The mouse axes have no smoothing, so both methods share them, along with the report of unknown
  // names.
  return get_axis(axis);
}

// Imitates a tilted device from the horizontal axis unless an override is set. The vector keeps
// length 1: 0.6 gives z = -0.8, and no steering gives (0, 0, -1). The clamp keeps x within that
// length.
Vec3 Input::acceleration() const {
  if (acceleration_override_) return *acceleration_override_;
  float h = std::clamp(get_axis("Horizontal"), -1.f, 1.f);
  return {h, 0, -std::sqrt(std::max(0.f, 1 - h * h))};
}

bool Input::action_held(std::string_view action) const {
  // The mapping stores canonical names, so they can be looked up in held_ directly.
  for (const auto& key : controls_.keys_for(action))
    if (held_.count(key)) return true;
  return false;
}
bool Input::action_down(std::string_view action) const {
  // True for each key that goes down, even while another key of the action is already held;
  // action_up instead waits for the last one.
  for (const auto& key : controls_.keys_for(action))
    if (went_down_.count(key)) return true;
  return false;
}
bool Input::action_up(std::string_view action) const {
  // Up when the last of its keys went up this frame.
  if (action_held(action)) return false;
  for (const auto& key : controls_.keys_for(action))
    if (went_up_.count(key)) return true;
  return false;
}

int Input::gamepad_count() const {
  int n = 0;
  for (const auto& [id, pad] : gamepads_)
    if (pad->controller) ++n;
  return n;
}

}  // namespace offroad
