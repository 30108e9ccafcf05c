/*
 * Keeps a key label in step with the input devices. start writes it once, and update calls refresh
 * again only on the first touch or when the gamepad count differs from the one refresh last
 * recorded.
 */
#include "drive/KeyHint.h"

#include "platform/core/type_registry.h"
#include "platform/input/control_mapping.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace offroad {

namespace {
constexpr std::string_view kGamepadPrefix = "Gamepad.";
}

std::string KeyHint::KeysOf(const ControlMapping& mapping, const std::string& action, bool with_gamepad) {
  std::vector<std::string> keyboard, gamepad;
  for (const std::string& key : mapping.keys_for(action)) {
    // Sorts by prefix and strips it, so "W", "Gamepad.A" and "Up" come out as "W / Up / A" with a
    // gamepad and "W / Up" without.
    if (key.rfind(kGamepadPrefix, 0) == 0) gamepad.push_back(key.substr(kGamepadPrefix.size()));
    else keyboard.push_back(key);
  }
  if (with_gamepad) keyboard.insert(keyboard.end(), gamepad.begin(), gamepad.end());
  std::string out;
  for (const std::string& key : keyboard) out += (out.empty() ? "" : " / ") + key;
  return out;
}

void KeyHint::start() { refresh(); }

void KeyHint::update() {
  const Input* input = engine().services().get<Input>();
  if (!input) return;
  if (!touched_ && input->touch_count() > 0) {
    // Never reset, so the label stays blank after the first touch.
    touched_ = true;
    refresh();
  } else if (input->gamepad_count() != gamepads_) {
    refresh();
  }
}

void KeyHint::refresh() {
  Text* label = get_component<Text>();
  const Input* input = engine().services().get<Input>();
  if (!label || !input) return;
  gamepads_ = input->gamepad_count();
  const std::string keys = KeysOf(input->controls(), action, gamepads_ > 0);
  if (touched_ || keys.empty()) {
    label->set_text("");
    return;
  }
  std::string text = format;
  const size_t at = text.find("{}");
  // Only the first placeholder is filled; a format without one, such as "Gas", becomes "Gas W /
  // Up".
  if (at == std::string::npos) text += " " + keys;
  else text.replace(at, 2, keys);
  label->set_text(std::move(text));
}

void KeyHint::register_type(TypeRegistry& registry) {
  registry.add<KeyHint>("KeyHint").field("action", &KeyHint::action).field("format", &KeyHint::format);
}

}  // namespace offroad
