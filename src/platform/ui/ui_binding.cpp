/*
 * Turns a binding from a scene file into a call and reports what goes wrong. read() builds the
 * binding, check_bindings() looks for mistakes without running anything, and invoke_bindings()
 * runs each entry through invoke_binding(), which resolves a component and calls the operation
 * through the registry. Failures derived from std::exception end in the log, so one bad binding
 * does not stop the next.
 */
#include "platform/ui/ui_binding.h"

#include "platform/core/engine.h"

namespace offroad {

namespace {

// Handled apart from the registry, since it acts on the object itself and not on a component.
constexpr std::string_view kSetActive = "GameObject.set_active";

// Returns the first match in visiting order, or null. The inner false ends the whole walk; with
// several matches the first one visited is used.
Component* find_single_instance(Engine& engine, const TypeInfo& type) {
  Component* found = nullptr;
  engine.visit_objects([&](GameObject& o) {
    for (const auto& c : o.components())
      if (c->type() && c->type()->is_a(type)) {
        found = c.get();
        return false;
      }
    return true;
  });
  return found;
}

// The component the binding runs on, or null with `error` set.
Component* resolve_component(Engine& engine, const UiBinding& b, std::string& error) {
  std::string_view type_name = b.type_name();
  const TypeInfo* type = type_name.empty() ? nullptr : engine.registry().find(type_name);
  // Tested before the target, so a misspelt type is reported as such even when the target is gone
  // too.
  if (!type_name.empty() && !type) {
    error = fmt::format("unknown component type {}", type_name);
    return nullptr;
  }
  GameObject* target = b.target.get();
  if (!target) {
    // An assigned target that no longer resolves must not fall through to the search by type, or
    // the call would land on some other object.
    if (b.target.was_assigned()) {
      error = "its target object has been destroyed";
      return nullptr;
    }
    if (!type) {
      error = "no target object and no component type to look for";
      return nullptr;
    }
    Component* single = find_single_instance(engine, *type);
    if (!single) error = fmt::format("no {} in the loaded scenes", type_name);
    return single;
  }
  if (type) {
    Component* c = target->get_component(type_name);
    if (!c) error = fmt::format("{} has no {}", target->path(), type_name);
    return c;
  }
  // With no type in the call, component order decides: the first one that has the operation gets
  // it.
  for (const auto& c : target->components())
    if (c->type() && c->type()->find_operation(b.operation_name()))
      return c.get();
  error = fmt::format("no component of {} has an operation {}", target->path(), b.operation_name());
  return nullptr;
}

}  // namespace

// Splits at the first dot: "Settings.OnMusicValueChange" gives "Settings", and "OnTapPause" gives
// an empty view. The view points into `call`, so it must not outlive that string or a change to
// it.
std::string_view UiBinding::type_name() const {
  auto dot = call.find('.');
  return dot == std::string::npos ? std::string_view() : std::string_view(call).substr(0, dot);
}

// Counterpart of type_name(): the part after the first dot, or the whole string when there is
// none. The same lifetime rule applies.
std::string_view UiBinding::operation_name() const {
  auto dot = call.find('.');
  return dot == std::string::npos ? std::string_view(call) : std::string_view(call).substr(dot + 1);
}

bool invoke_binding(Engine& engine, const UiBinding& b, const GameObject& source, const OperationArgument& event_value) {
  // The binding's own argument wins: with "bool": false, a toggle going on still passes false.
  const OperationArgument& argument = b.has_argument() ? b.argument : event_value;
  // Returns false so that a failing path can log and leave in one statement.
  auto report = [&](const std::string& why, bool warning = false) {
    std::string line = fmt::format("UI binding {} on {}: {}", b.call, source.path(), why);
    if (warning) log_warning(line);
    else log_error(line);
    return false;
  };
  try {
    if (b.call == kSetActive) {
      GameObject* target = b.target.get();
      if (!target) return report(b.target.was_assigned() ? "its target object has been destroyed" : "it needs a target object", true);
      // Without an argument of its own, a binding on a toggle hands the new state to set_active,
      // so the target follows the toggle. A value that does not convert throws
      // std::invalid_argument, caught below.
      OperationArgument on = convert_argument(argument, ArgumentKind::Bool);
      target->set_active(std::get<bool>(on));
      return true;
    }
    std::string error;
    Component* component = resolve_component(engine, b, error);
    // Only a target that was assigned and has since gone is a warning; other causes are logged as
    // errors.
    if (!component) return report(error, b.target.was_assigned() && !b.target.get());
    if (!engine.registry().call(*component, b.operation_name(), argument, &error)) return report(error);
    return true;
  } catch (const std::invalid_argument& e) {
    // This handler has to precede the one for std::exception, its base class, or bad arguments
    // would be logged as a failure of the operation.
    return report(e.what());
  } catch (const std::exception& e) {
    // The game's operation failed: report it as the engine reports a failing hook.
    log_exception(e, &source);
    return false;
  }
}

void invoke_bindings(Engine& engine, const std::vector<UiBinding>& bindings, const GameObject& source,
                     const OperationArgument& event_value) {
  // A copy: an operation may change the element's bindings (or destroy it) while we run.
  std::vector<UiBinding> copy = bindings;
  // The result is ignored on purpose of order: later bindings run even when an earlier one could
  // not.
  for (const UiBinding& b : copy) invoke_binding(engine, b, source, event_value);
}

void check_bindings(Engine& engine, const std::vector<UiBinding>& bindings, const GameObject& source,
                    std::string_view field_name) {
  // Each binding yields at most one message, because a problem found early skips the remaining
  // tests for that entry.
  for (size_t i = 0; i < bindings.size(); ++i) {
    const UiBinding& b = bindings[i];
    auto problem = [&](const std::string& why) {
      log_error(fmt::format("{}: {} element {} ({}): {}", source.path(), field_name, i, b.call, why));
    };
    if (b.call == kSetActive) {
      if (!b.target.was_assigned()) problem("GameObject.set_active needs a target object");
      continue;
    }
    std::string_view type_name = b.type_name();
    if (type_name.empty()) {
      // Whether the target has the operation is not tested here; resolve_component() finds that
      // out when the binding runs.
      if (!b.target.was_assigned()) problem("a call without a type needs a target object");
      continue;
    }
    const TypeInfo* type = engine.registry().find(type_name);
    if (!type) {
      problem(fmt::format("unknown component type {}", type_name));
      continue;
    }
    const OperationInfo* op = type->find_operation(b.operation_name());
    if (!op) {
      problem(fmt::format("{} has no operation {}", type_name, b.operation_name()));
      continue;
    }
    // Only an argument written in the binding can be tested now, since the event's value is not
    // known until the event fires.
    if (b.has_argument() && op->argument != ArgumentKind::None) {
      try {
        // Converted only to see whether it throws; the result is dropped. Operations taking an
        // object are left out of this test.
        if (op->argument != ArgumentKind::Object) convert_argument(b.argument, op->argument);
      } catch (const std::invalid_argument& e) {
        problem(e.what());
      }
    }
  }
}

// --- Scene files ----------------------------------------------------------------------

void FieldTraits<UiBinding>::read(UiBinding& v, const nlohmann::json& j, const FieldReader& reader) {
  if (!j.is_object()) detail::field_type_error("a binding {\"target\": path, \"call\": \"Type.Operation\"}", j);
  // Filled separately and moved into `v` at the end, so a FieldError thrown on the way leaves the
  // old binding untouched.
  UiBinding out;
  int arguments = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& value = it.value();
    if (key == "target") {
      // A null target is accepted and means the same as leaving the key out.
      if (!value.is_null()) {
        if (!value.is_string()) detail::field_type_error("an object path for \"target\"", value);
        out.target = Handle<GameObject>(reader.resolve_object(value.get<std::string>()));
      }
    } else if (key == "call") {
      if (!value.is_string() || value.get<std::string>().empty()) detail::field_type_error("\"Type.Operation\" for \"call\"", value);
      out.call = value.get<std::string>();
    } else if (key == "int") {
      // The typed local decides which alternative the variant holds, and write() later picks the
      // key from that alternative.
      int i = 0;
      FieldTraits<int>::read(i, value, reader);
      out.argument = i;
      ++arguments;
    } else if (key == "float") {
      float f = 0;
      FieldTraits<float>::read(f, value, reader);
      out.argument = f;
      ++arguments;
    } else if (key == "string") {
      std::string s;
      FieldTraits<std::string>::read(s, value, reader);
      out.argument = s;
      ++arguments;
    } else if (key == "bool") {
      bool b = false;
      FieldTraits<bool>::read(b, value, reader);
      out.argument = b;
      ++arguments;
    } else if (key == "object") {
      Handle<GameObject> o;
      FieldTraits<Handle<GameObject>>::read(o, value, reader);
      out.argument = o;
      ++arguments;
    } else if (key != "comment") {
      // A "comment" key is let through but its text is not kept, so write() does not put it back.
      throw FieldError("unknown binding key \"" + key + "\" (use target, call, int, float, string, bool or object)");
    }
  }
  if (out.call.empty()) throw FieldError("a binding needs \"call\": \"Type.Operation\"");
  // Counted across keys: {"int": 1, "bool": true} reaches 2 and is refused, instead of the later
  // key silently winning.
  if (arguments > 1) throw FieldError("a binding takes at most one of int, float, string, bool and object");
  v = std::move(out);
}

nlohmann::json FieldTraits<UiBinding>::write(const UiBinding& v) {
  nlohmann::json j = nlohmann::json::object();
  j["target"] = FieldTraits<Handle<GameObject>>::write(v.target);
  j["call"] = v.call;
  // std::monostate matches no branch, so a binding without an argument gets no argument key and
  // reads back the same way.
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, int>) j["int"] = a;
        else if constexpr (std::is_same_v<A, float>) j["float"] = a;
        else if constexpr (std::is_same_v<A, std::string>) j["string"] = a;
        else if constexpr (std::is_same_v<A, bool>) j["bool"] = a;
        else if constexpr (std::is_same_v<A, Handle<GameObject>>) j["object"] = FieldTraits<Handle<GameObject>>::write(a);
      },
      v.argument);
  return j;
}

void FieldTraits<UiBinding>::remap(UiBinding& v, const ReferenceMap& map) {
  FieldTraits<Handle<GameObject>>::remap(v.target, map);
  // An object argument is a reference as well, so it has to be remapped along with the target. For
  // the other kinds get_if gives null and nothing happens.
  if (auto* o = std::get_if<Handle<GameObject>>(&v.argument)) FieldTraits<Handle<GameObject>>::remap(*o, map);
}

}  // namespace offroad
