/*
 * Keeps the keyboard keys, the gamepad keys and the two joined for each action, and answers
 * lookups from the joined list. Built-in and configured lists both enter through set_keys, which
 * checks the names and rebuilds the joined list. Settings are laid over a mapping that already
 * holds the defaults, so an action they leave out keeps its keys.
 */
#include "platform/input/control_mapping.h"

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/input/key_names.h"

namespace offroad {

ControlMapping::ControlMapping() {
  struct Default {
    const char* action;
    std::vector<std::string> keyboard;
    std::vector<std::string> gamepad;
  };
  const Default defaults[] = {
      {"gas", {"Up", "W"}, {"RightTrigger", "A"}},
      {"brake", {"Down", "S"}, {"LeftTrigger", "B"}},
      {"left", {"Left", "A"}, {"DPadLeft", "LeftStickLeft"}},
      {"right", {"Right", "D"}, {"DPadRight", "LeftStickRight"}},
      {"handbrake", {"Space"}, {"X"}},
      {"boost", {"LeftShift", "N"}, {"Y", "RightShoulder"}},
      {"pause", {"Escape", "P"}, {"Start"}},
  };
  for (const auto& d : defaults) {
    set_keys(d.action, "keyboard", d.keyboard);
    set_keys(d.action, "gamepad", d.gamepad);
  }
}

std::vector<std::string> ControlMapping::set_keys(std::string_view action, std::string_view device,
                                                  const std::vector<std::string>& names) {
  std::vector<std::string> unknown;
  std::vector<std::string> keys;
  const bool gamepad = device == "gamepad";
  for (const auto& name : names) {
    // "A" in a gamepad list becomes "Gamepad.A", which keeps it apart from the keyboard's A; a
    // name that already has the prefix is left alone.
    std::string full = gamepad && name.rfind("Gamepad.", 0) != 0 ? "Gamepad." + name : name;
    auto canonical = canonical_key_name(full);
    // A known key of the other device is refused as well, such as "Gamepad.A" in a keyboard list.
    // The caller gets the name back as it was given.
    if (!canonical || (gamepad != (canonical->rfind("Gamepad.", 0) == 0))) {
      unknown.push_back(name);
      continue;
    }
    keys.push_back(*canonical);
  }
  auto it = actions_.find(action);
  if (it == actions_.end()) it = actions_.emplace(std::string(action), Keys{}).first;
  Keys& k = it->second;
  (gamepad ? k.gamepad : k.keyboard) = std::move(keys);
  // Rebuilt on each change, keyboard keys first, so keys_for can return a reference instead of
  // joining the lists at each lookup.
  k.all = k.keyboard;
  k.all.insert(k.all.end(), k.gamepad.begin(), k.gamepad.end());
  return unknown;
}

const std::vector<std::string>& ControlMapping::keys_for(std::string_view action) const {
  // Static, so the reference returned for an unknown action stays valid.
  static const std::vector<std::string> none;
  auto it = actions_.find(action);
  return it == actions_.end() ? none : it->second.all;
}

std::vector<std::string> ControlMapping::actions() const {
  std::vector<std::string> out;
  for (const auto& [name, keys] : actions_) out.push_back(name);
  return out;
}

ControlMapping ControlMapping::from_settings(const Settings& settings) {
  ControlMapping mapping;
  for (const char* device : {"keyboard", "gamepad"}) {
    const nlohmann::json* section = settings.find(std::string("controls.") + device);
    if (!section) continue;
    if (!section->is_object()) {
      log_error(fmt::format("Setting controls.{} should be an object of action: [keys]", device));
      continue;
    }
    for (auto it = section->begin(); it != section->end(); ++it) {
      std::vector<std::string> names;
      // One entry that is not a string rejects the whole list before set_keys runs. A misspelled
      // name is instead dropped alone, and the remaining names replace the default.
      bool ok = it.value().is_array();
      if (ok)
        for (const auto& n : it.value()) {
          if (!n.is_string()) {
            ok = false;
            break;
          }
          names.push_back(n.get<std::string>());
        }
      if (!ok) {
        log_error(fmt::format("Setting controls.{}.{} should be a list of key names; the default is kept", device, it.key()));
        continue;
      }
      for (const auto& bad : mapping.set_keys(it.key(), device, names))
        log_error(fmt::format("Setting controls.{}.{}: no key is called \"{}\"", device, it.key(), bad));
    }
  }
  return mapping;
}

}  // namespace offroad
