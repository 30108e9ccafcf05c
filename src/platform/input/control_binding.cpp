/*
 * Converts the control mode to and from JSON and registers the binding's two fields under its type
 * name. Reading accepts more forms than writing produces.
 */
#include "platform/input/control_binding.h"

#include "platform/core/type_registry.h"

namespace offroad {

void FieldTraits<ControlMode>::read(ControlMode& v, const nlohmann::json& j, const FieldReader&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "Auto" || s == "auto") { v = ControlMode::Auto; return; }
    if (s == "Hold" || s == "hold") { v = ControlMode::Hold; return; }
    if (s == "Click" || s == "click") { v = ControlMode::Click; return; }
  }
  // Numbers follow the enum's order (0 Auto, 1 Hold, 2 Click), so reordering the enum would change
  // what stored numbers mean.
  if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2) {
    v = static_cast<ControlMode>(j.get<int>());
    return;
  }
  detail::field_type_error("one of Auto Hold Click", j);
}

nlohmann::json FieldTraits<ControlMode>::write(ControlMode v) {
  switch (v) {
    case ControlMode::Hold: return "Hold";
    case ControlMode::Click: return "Click";
    // A value outside the enum is written as Auto too.
    default: return "Auto";
  }
}

void ControlBinding::register_type(TypeRegistry& registry) {
  registry.add<ControlBinding>("ControlBinding").field("action", &ControlBinding::action).field("mode", &ControlBinding::mode);
}

}  // namespace offroad
