#pragma once
// The names of keys and gamepad buttons, as settings, scripts and game code write them:
// "A".."Z", "0".."9", "Up", "Down", "Left", "Right", "Space", "Escape" (the back key),
// "Return" (also "Enter"), "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "F1".."F12", "Keypad0".."Keypad9", ...
//
// Gamepad buttons carry the "Gamepad." prefix: "Gamepad.A", "Gamepad.B", "Gamepad.X",
// "Gamepad.Y", "Gamepad.Start", "Gamepad.Back", "Gamepad.LeftShoulder", "Gamepad.DPadUp"...
// plus buttons made from the analogue parts: "Gamepad.LeftTrigger", "Gamepad.RightTrigger"
// (pulled past half way) and "Gamepad.LeftStickLeft/Right/Up/Down" (pushed past half way).
// Names are matched without regard to case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace offroad {

// The canonical spelling of a key name, or empty when no key has that name.
std::optional<std::string> canonical_key_name(std::string_view name);
// Every key name known, keyboard first.
const std::vector<std::string>& all_key_names();
// The name of an SDL key code (SDL_Keycode); empty for keys the game has no name for.
std::string key_name_for_sdl_keycode(int32_t keycode);
// The name of an SDL game-controller button (SDL_GameControllerButton), with the prefix.
std::string gamepad_button_name(int sdl_button);

// Gamepad analogue axes by name: "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger",
// "RightTrigger" (the SDL game-controller axis order). -1 for an unknown name.
int gamepad_axis_index(std::string_view name);
inline constexpr int kGamepadAxisCount = 6;

}  // namespace offroad
