#pragma once
// Puts an on-screen control under a key or gamepad button: while a key mapped to the
// action (ControlMapping: "gas", "brake", "left", "right", "handbrake", "boost", "pause")
// is held, the UI presses this element as a finger would, and lets go when the key goes
// up. Click controls (the default for "pause") are clicked once when a key goes down.
// Nothing happens while the element is hidden or not interactable, as for a finger.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"

namespace offroad {

class TypeRegistry;

enum class ControlMode { Auto, Hold, Click };  // Auto: Click for "pause", Hold otherwise

class ControlBinding : public Component {
 public:
  std::string action;
  ControlMode mode = ControlMode::Auto;

  bool clicks() const { return mode == ControlMode::Click || (mode == ControlMode::Auto && action == "pause"); }

  static void register_type(TypeRegistry& registry);
};

template <>
struct FieldTraits<ControlMode> {
  static void read(ControlMode& v, const nlohmann::json& j, const FieldReader&);
  static nlohmann::json write(ControlMode v);
  static void remap(ControlMode&, const ReferenceMap&) {}
};

}  // namespace offroad
