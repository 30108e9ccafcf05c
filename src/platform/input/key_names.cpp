/*
 * Turns the spellings used for keys and gamepad buttons, and the codes SDL reports, into one
 * canonical name per key. The lookup tables are filled by the KeyTables constructor the first time
 * a lookup needs them and don't change afterwards. Text goes through a lower-case map, so "enter"
 * and "RETURN" both give "Return", while SDL key codes have a map of their own. Gamepad buttons
 * and axes use short arrays indexed by SDL's numbering, so the order of those arrays matters.
 */
#include "platform/input/key_names.h"

#include <SDL.h>

#include <cctype>
#include <unordered_map>

namespace offroad {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct KeyTables {
  std::vector<std::string> names;
  std::unordered_map<std::string, std::string> by_lower;  // lower-case name or alias -> canonical
  std::unordered_map<int32_t, std::string> by_keycode;

  // A keycode of 0, which is SDLK_UNKNOWN, means the name has no keyboard code. The gamepad names
  // rely on this and stay out of by_keycode.
  void add(const std::string& name, int32_t keycode = 0) {
    names.push_back(name);
    by_lower[lower(name)] = name;
    if (keycode) by_keycode[keycode] = name;
  }
  // An alias only joins the lookup map, not `names`, so all_key_names() lists "Escape" but neither
  // "Esc" nor "Back".
  void alias(const std::string& alias, const std::string& name) { by_lower[lower(alias)] = name; }

  KeyTables() {
    // SDL's letter codes are the lower-case ASCII values in a row, so 'C' gets SDLK_a + 2, which
    // is SDLK_c.
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c), SDLK_a + (c - 'A'));
    for (char c = '0'; c <= '9'; ++c) add(std::string(1, c), SDLK_0 + (c - '0'));
    add("Up", SDLK_UP);
    add("Down", SDLK_DOWN);
    add("Left", SDLK_LEFT);
    add("Right", SDLK_RIGHT);
    add("Space", SDLK_SPACE);
    add("Escape", SDLK_ESCAPE);
    alias("Esc", "Escape");
    alias("Back", "Escape");
    add("Return", SDLK_RETURN);
    alias("Enter", "Return");
    add("Tab", SDLK_TAB);
    add("Backspace", SDLK_BACKSPACE);
    add("Delete", SDLK_DELETE);
    add("Insert", SDLK_INSERT);
    add("Home", SDLK_HOME);
    add("End", SDLK_END);
    add("PageUp", SDLK_PAGEUP);
    add("PageDown", SDLK_PAGEDOWN);
    add("LeftShift", SDLK_LSHIFT);
    add("RightShift", SDLK_RSHIFT);
    add("LeftControl", SDLK_LCTRL);
    add("RightControl", SDLK_RCTRL);
    add("LeftAlt", SDLK_LALT);
    add("RightAlt", SDLK_RALT);
    const int32_t f_keys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6,
                              SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    for (int i = 0; i < 12; ++i) add("F" + std::to_string(i + 1), f_keys[i]);
    // Listed one by one because SDL numbers the keypad from 1 to 9 with 0 last; adding i to
    // SDLK_KP_0 would give wrong codes.
    const int32_t keypad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                              SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    for (int i = 0; i < 10; ++i) add("Keypad" + std::to_string(i), keypad[i]);
    add("KeypadEnter", SDLK_KP_ENTER);
    add("KeypadPlus", SDLK_KP_PLUS);
    add("KeypadMinus", SDLK_KP_MINUS);
    add("Minus", SDLK_MINUS);
    add("Equals", SDLK_EQUALS);
    add("Comma", SDLK_COMMA);
    add("Period", SDLK_PERIOD);
    add("Slash", SDLK_SLASH);
    add("Backslash", SDLK_BACKSLASH);
    add("Semicolon", SDLK_SEMICOLON);
    add("Quote", SDLK_QUOTE);
    add("Backquote", SDLK_BACKQUOTE);
    add("LeftBracket", SDLK_LEFTBRACKET);
    add("RightBracket", SDLK_RIGHTBRACKET);
    // Gamepad buttons, in SDL_GameControllerButton order, then the analogue ones.
    for (const char* b : {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
                          "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"})
      add(std::string("Gamepad.") + b);
    for (const char* b : {"LeftTrigger", "RightTrigger", "LeftStickLeft", "LeftStickRight", "LeftStickUp", "LeftStickDown"})
      add(std::string("Gamepad.") + b);
  }
};

const KeyTables& tables() {
  static const KeyTables t;  // built once, read-only afterwards
  return t;
}

}  // namespace

std::optional<std::string> canonical_key_name(std::string_view name) {
  const auto& t = tables();
  auto it = t.by_lower.find(lower(name));
  if (it == t.by_lower.end()) return std::nullopt;
  return it->second;
}

const std::vector<std::string>& all_key_names() { return tables().names; }

std::string key_name_for_sdl_keycode(int32_t keycode) {
  const auto& t = tables();
  auto it = t.by_keycode.find(keycode);
  return it == t.by_keycode.end() ? std::string() : it->second;
}

// The array must keep SDL_GameControllerButton order: 0 gives "Gamepad.A" and 14
// "Gamepad.DPadRight". An index outside it, SDL's -1 for an invalid button included, gives an
// empty string.
std::string gamepad_button_name(int sdl_button) {
  static const char* names[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
                                "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
  if (sdl_button < 0 || sdl_button >= static_cast<int>(std::size(names))) return {};
  return std::string("Gamepad.") + names[sdl_button];
}

int gamepad_axis_index(std::string_view name) {
  static const char* names[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
  std::string l = lower(name);
  // The position in `names` is the result, so "righty" gives 3; the array needs exactly
  // kGamepadAxisCount entries.
  for (int i = 0; i < kGamepadAxisCount; ++i)
    if (l == lower(names[i])) return i;
  return -1;
}

}  // namespace offroad
