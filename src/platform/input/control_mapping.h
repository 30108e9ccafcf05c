#pragma once
// Which keys and gamepad buttons press which on-screen control. The actions are named
// after the controls a finger would press: "gas", "brake", "left", "right", "handbrake",
// "boost" and "pause" (and any other a scene gives a ControlBinding).
//
// Settings (assets/settings.json, or --set on the command line) override the defaults,
// one list per action and device:
//   "controls": {"keyboard": {"gas": ["Up", "W"]}, "gamepad": {"gas": ["RightTrigger", "A"]}}
// Gamepad names are written without the "Gamepad." prefix. An unknown name is logged and
// skipped; an empty list leaves the action without keys on that device.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace offroad {

class Settings;

class ControlMapping {
 public:
  // The built-in defaults.
  ControlMapping();
  // The defaults with the settings' "controls.keyboard.*" and "controls.gamepad.*" over them.
  static ControlMapping from_settings(const Settings& settings);

  // Key names (canonical, gamepad ones with their prefix) that press the action.
  const std::vector<std::string>& keys_for(std::string_view action) const;
  std::vector<std::string> actions() const;
  // Replaces the keys of an action on one device ("keyboard" or "gamepad"). Returns the
  // names that were not understood.
  std::vector<std::string> set_keys(std::string_view action, std::string_view device, const std::vector<std::string>& names);

 private:
  struct Keys {
    std::vector<std::string> keyboard;
    std::vector<std::string> gamepad;
    std::vector<std::string> all;
  };
  std::map<std::string, Keys, std::less<>> actions_;
};

}  // namespace offroad
