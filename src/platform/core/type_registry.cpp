/*
 * Finds types by name or C++ type, and their fields and operations by walking the base links. A
 * call by name goes from the component's type to the operation, converts the argument to the kind
 * it declares, then invokes it. Failed lookups return null, while failed conversions throw and are
 * turned into an error text by the caller here. Colours are also read from JSON here.
 */
#include "platform/core/type_registry.h"

#include <cmath>

#include <stdexcept>

#include "platform/core/engine.h"

namespace offroad {

std::string_view argument_kind_name(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None: return "no argument";
    case ArgumentKind::Bool: return "a boolean";
    case ArgumentKind::Int: return "an integer";
    case ArgumentKind::Float: return "a number";
    case ArgumentKind::String: return "a string";
    case ArgumentKind::Object: return "an object";
  }
  // Reached only by a value outside the enum.
  return "?";
}

// Accepts "#rrggbb", "#rrggbbaa" or an array of 3 or 4 numbers. "#ff8000" becomes (1, 128/255, 0,
// 1), since a missing alpha means opaque. Array numbers are taken as they are, without scaling or
// clamping.
void FieldTraits<Color>::read(Color& c, const nlohmann::json& j, const FieldReader&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.f; };
      try {
        // std::stoi throws on a pair that does not start as a number; c is assigned only after all
        // pairs are read, so it keeps its value and control falls to the type error.
        c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
        return;
      } catch (const std::exception&) {
      }
    }
    detail::field_type_error("a colour (\"#rrggbb\" or [r, g, b, a])", j);
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::field_type_error("a colour ([r, g, b] or [r, g, b, a])", j);
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) detail::field_type_error("a colour ([r, g, b, a])", j);
    v[i] = j[i].get<float>();
  }
  c = {v[0], v[1], v[2], v[3]};
}

// Searches from the derived type towards its bases, so a derived field hides a base field of the
// same name.
const FieldInfo* TypeInfo::find_field(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::find_operation(std::string_view operation) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations)
      if (o.name == operation) return &o;
  return nullptr;
}

// Compares addresses, not names, so it depends on each type having a single TypeInfo. A type
// counts as itself.
bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  // The pointers are borrowed; the registry's own entries keep the objects alive.
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

// Converts only where the meaning is clear and throws std::invalid_argument otherwise.
OperationArgument convert_argument(const OperationArgument& given, ArgumentKind wanted) {
  auto fail = [&]() -> OperationArgument {
    throw std::invalid_argument(std::string("expected ") + std::string(argument_kind_name(wanted)));
  };
  switch (wanted) {
    // Whatever was given is dropped for an operation that takes nothing.
    case ArgumentKind::None: return std::monostate{};
    case ArgumentKind::Bool:
      if (auto* b = std::get_if<bool>(&given)) return *b;
      if (auto* i = std::get_if<int>(&given)) return *i != 0;
      if (auto* s = std::get_if<std::string>(&given)) {
        // Only these four spellings are accepted; "yes" or "True" fails.
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
      }
      return fail();
    case ArgumentKind::Int:
      if (auto* i = std::get_if<int>(&given)) return *i;
      if (auto* b = std::get_if<bool>(&given)) return *b ? 1 : 0;
      // A float passes only if it is whole: 3.0 becomes 3, while 3.5 truncates to 3, no longer
      // matches and fails.
      if (auto* f = std::get_if<float>(&given); f && *f == static_cast<float>(static_cast<int>(*f))) return static_cast<int>(*f);
      if (auto* s = std::get_if<std::string>(&given)) {
        try {
          size_t used = 0;
          int v = std::stoi(*s, &used);
          // The whole text must be used: "12abc" stops after 2 of 5 characters and fails. Values
          // too large for int throw and end in the same failure.
          if (used == s->size()) return v;
        } catch (const std::exception&) {
        }
      }
      return fail();
    case ArgumentKind::Float:
      if (auto* f = std::get_if<float>(&given)) return *f;
      if (auto* i = std::get_if<int>(&given)) return static_cast<float>(*i);
      if (auto* s = std::get_if<std::string>(&given)) {
        try {
          size_t used = 0;
          float v = std::stof(*s, &used);
          // std::stof also parses "inf" and "nan", which are turned away here.
          if (used == s->size() && std::isfinite(v)) return v;
        } catch (const std::exception&) {
        }
      }
      return fail();
    case ArgumentKind::String:
      if (auto* s = std::get_if<std::string>(&given)) return *s;
      if (auto* i = std::get_if<int>(&given)) return std::to_string(*i);
      if (auto* f = std::get_if<float>(&given)) return fmt::format("{}", *f);
      // No argument counts as empty text, but a boolean is refused.
      if (std::holds_alternative<std::monostate>(given)) return std::string();
      return fail();
    case ArgumentKind::Object:
      if (auto* o = std::get_if<Handle<GameObject>>(&given)) return *o;
      // No argument becomes an empty handle, so object operations must expect one.
      if (std::holds_alternative<std::monostate>(given)) return Handle<GameObject>();
      return fail();
  }
  return fail();
}

bool TypeRegistry::call(Component& component, std::string_view operation, const OperationArgument& argument,
                        std::string* error) const {
  const TypeInfo* type = component.type();
  // A component without type information is reported like one lacking the operation.
  const OperationInfo* op = type ? type->find_operation(operation) : nullptr;
  if (!op) {
    if (error) *error = fmt::format("{} has no operation {}", component.type_name(), operation);
    return false;
  }
  OperationArgument converted;
  try {
    // Only the conversion is inside the try, so an exception thrown by the operation itself
    // reaches the caller. On a failed conversion the operation does not run.
    converted = convert_argument(argument, op->argument);
  } catch (const std::invalid_argument& e) {
    if (error) *error = fmt::format("{}.{}: {}", component.type_name(), operation, e.what());
    return false;
  }
  op->call(component, converted);
  return true;
}

}  // namespace offroad
