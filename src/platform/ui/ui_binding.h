#pragma once
// A binding: what a button, slider, toggle or event trigger calls, as a scene file writes
// it. It names an operation of a registered component type (or a built-in object call)
// on a target object, with an optional argument:
//
//   {"target": "GameManager", "call": "GameManager.OnTapPause"}
//   {"target": "DriveSceneSetup", "call": "DriveSceneSetup.SetSwitchValueOnce", "int": 1}
//   {"target": "Canvas/Settings", "call": "Settings.OnMusicValueChange", "object": "Canvas/Settings/Music"}
//   {"target": "Canvas/PausePanel", "call": "GameObject.set_active", "bool": false}
//   {"call": "MainMenuHandler.play"}          (no target: the scene's one MainMenuHandler)
//
// - "call" is "Type.Operation", or just "Operation" (the first component of the target
//   that has it). "GameObject.set_active" (bool) switches the target object itself.
// - The argument is one of "int", "float", "string", "bool" or "object" (an object path).
//   Without one, a slider passes its value to an operation taking a number, a toggle its
//   state to one taking a boolean, and a drag its horizontal movement in pixels.
// - A target that has been destroyed is skipped with a warning; an unknown operation or an
//   argument that does not fit is logged as an error. Nothing here throws at the game.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/type_registry.h"

namespace offroad {

class Engine;

struct UiBinding {
  Handle<GameObject> target;   // empty: the scene's single instance of the call's type
  std::string call;            // "Type.Operation" or "Operation"
  OperationArgument argument;  // std::monostate: none given

  bool has_argument() const { return !std::holds_alternative<std::monostate>(argument); }
  std::string_view type_name() const;       // "" when the call names no type
  std::string_view operation_name() const;
};

// Runs every binding in order. `event_value` is what the event passes to operations that
// take it when the binding has no argument of its own (a slider's value, a toggle's state).
// `source` names the element in log lines.
void invoke_bindings(Engine& engine, const std::vector<UiBinding>& bindings, const GameObject& source,
                     const OperationArgument& event_value = {});
// One binding; returns false (and logs why) when it could not be run.
bool invoke_binding(Engine& engine, const UiBinding& binding, const GameObject& source,
                    const OperationArgument& event_value = {});

// Checks what can be checked before the bindings are used (type and operation names),
// logging one error for each problem. Components call it when they wake.
void check_bindings(Engine& engine, const std::vector<UiBinding>& bindings, const GameObject& source,
                    std::string_view field_name);

template <>
struct FieldTraits<UiBinding> {
  static void read(UiBinding& v, const nlohmann::json& j, const FieldReader& reader);
  static nlohmann::json write(const UiBinding& v);
  static void remap(UiBinding& v, const ReferenceMap& map);
};

}  // namespace offroad
