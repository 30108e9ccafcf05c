#pragma once
// A label that names the keys of a control action ("gas" -> "W / Up") for a desktop player,
// e.g. under the engine-start button. It writes `format` with the keys in place of "{}" into
// the Text of its object while no finger has touched the screen; once a finger has, the
// player drives by touch and the label hides.
#include <string>

#include "platform/core/core.h"

namespace offroad {

class ControlMapping;

class KeyHint : public Component {
 public:
  std::string action;      // a ControlMapping action: "gas", "brake", "pause"...
  std::string format = "{}";

  void start() override;
  void update() override;

  // The keyboard keys of `action`, then its gamepad buttons when `with_gamepad`, as "W / Up".
  static std::string KeysOf(const ControlMapping& mapping, const std::string& action, bool with_gamepad);

  static void register_type(TypeRegistry& registry);

 private:
  void refresh();
  bool touched_ = false;
  int gamepads_ = -1;  // the label is rewritten when a gamepad comes or goes
};

}  // namespace offroad
