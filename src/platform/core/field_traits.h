/*
 * Gives each field type a FieldTraits specialisation, picked at compile time, with three static
 * functions: read, write and remap. A read checks the kind of JSON value before taking it and
 * reports a misfit by throwing FieldError, usually through detail::field_type_error. For plain
 * values remap does nothing; for handles it looks the target up in a ReferenceMap, which must
 * already be filled with the copied objects and components. Vectors pass all three operations on
 * to their element type, so nested vectors and vectors of handles work without code of their own.
 */
#pragma once
// How a component field of each C++ type is read from a scene file, written back, and
// copied into a copy of a template (references into the template are pointed at the copy).
#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/json_limits.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace offroad {

// A field value that does not fit; the scene reader adds file, object and field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Resolves object paths written in scene files ("Canvas/PausePanel").
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // The object at the path, or throws FieldError when there is none.
  virtual GameObject* resolve_object(std::string_view path) const = 0;
};

// Template object or component -> its copy.
using ReferenceMap = std::unordered_map<const Object*, Object*>;

// Declared but not defined, so a field of an unsupported type fails to compile instead of being
// skipped at run time. Enable is there for the enable_if conditions below, which let one
// specialisation serve a whole family of types.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
// Being noreturn, it can end a branch without a return after it. The value goes through
// json_summary, so a huge array gives "expected a boolean, found an array of 60000 items" and not
// its contents.
[[noreturn]] inline void field_type_error(const char* wanted, const nlohmann::json& j) {
  throw FieldError(std::string("expected ") + wanted + ", found " + json_summary(j));
}
// Fills N floats in a row starting at out. Callers pass the address of the first member, so the
// type must hold its floats next to each other in the order of the JSON array. The length must
// match exactly: [1, 2] is refused for a Vec3, not padded.
template <int N>
void read_floats(float* out, const nlohmann::json& j, const char* what) {
  if (!j.is_array() || j.size() != N) field_type_error(what, j);
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) field_type_error(what, j);
    out[i] = j[i].get<float>();
  }
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void read(bool& v, const nlohmann::json& j, const FieldReader&) {
    // Whole numbers count as booleans too: 0 is false, 1 or 2 is true. A number written as 1.0 is
    // a float in JSON and is refused.
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int>() != 0;
    else detail::field_type_error("a boolean", j);
  }
  static nlohmann::json write(bool v) { return v; }
  static void remap(bool&, const ReferenceMap&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(T& v, const nlohmann::json& j, const FieldReader&) {
    if (j.is_number_integer()) v = j.get<T>();
    else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<T>(j.get<double>()))) v = static_cast<T>(j.get<double>());
    else detail::field_type_error("an integer", j);
  }
  static nlohmann::json write(T v) { return v; }
  static void remap(T&, const ReferenceMap&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(T& v, const nlohmann::json& j, const FieldReader&) {
    // is_number covers integers as well, so a file may say 2 where 2.0 is meant.
    if (!j.is_number()) detail::field_type_error("a number", j);
    v = j.get<T>();
  }
  static nlohmann::json write(T v) { return v; }
  static void remap(T&, const ReferenceMap&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void read(T& v, const nlohmann::json& j, const FieldReader&) {
    // Enums are stored by number, not by name, so renumbering the enumerators changes what
    // existing scene files mean.
    if (!j.is_number_integer()) detail::field_type_error("an integer (enum value)", j);
    v = static_cast<T>(j.get<int>());
  }
  static nlohmann::json write(T v) { return static_cast<int>(v); }
  static void remap(T&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<std::string> {
  static void read(std::string& v, const nlohmann::json& j, const FieldReader&) {
    if (!j.is_string()) detail::field_type_error("a string", j);
    v = j.get<std::string>();
  }
  static nlohmann::json write(const std::string& v) { return v; }
  static void remap(std::string&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<Vec2> {
  static void read(Vec2& v, const nlohmann::json& j, const FieldReader&) { detail::read_floats<2>(&v.x, j, "[x, y]"); }
  // The braces make a JSON array, the form read expects. nlohmann builds an object from such a
  // list only when every item is a pair starting with a string.
  static nlohmann::json write(const Vec2& v) { return {v.x, v.y}; }
  static void remap(Vec2&, const ReferenceMap&) {}
};
template <>
struct FieldTraits<Vec3> {
  static void read(Vec3& v, const nlohmann::json& j, const FieldReader&) { detail::read_floats<3>(&v.x, j, "[x, y, z]"); }
  static nlohmann::json write(const Vec3& v) { return {v.x, v.y, v.z}; }
  static void remap(Vec3&, const ReferenceMap&) {}
};
template <>
struct FieldTraits<Vec4> {
  static void read(Vec4& v, const nlohmann::json& j, const FieldReader&) { detail::read_floats<4>(&v.x, j, "[x, y, z, w]"); }
  static nlohmann::json write(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
  static void remap(Vec4&, const ReferenceMap&) {}
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
  // The angles go into a local first, so a bad array throws before v is touched.
  static void read(Quat& v, const nlohmann::json& j, const FieldReader&) {
    Vec3 e;
    detail::read_floats<3>(&e.x, j, "Euler angles [x, y, z]");
    v = quat_from_euler(e);
  }
  // Several sets of Euler angles can describe one rotation, so the angles written may differ from
  // those once read and still mean the same pose.
  static nlohmann::json write(const Quat& v) {
    Vec3 e = euler_from_quat(v);
    return {e.x, e.y, e.z};
  }
  static void remap(Quat&, const ReferenceMap&) {}
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static void read(Color& c, const nlohmann::json& j, const FieldReader&);
  // Writes the array form with alpha, so a colour read from "#rrggbb" comes back as four numbers.
  static nlohmann::json write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  static void remap(Color&, const ReferenceMap&) {}
};

// A reference to an object: its path from the scene root, or null.
template <>
struct FieldTraits<Handle<GameObject>> {
  static void read(Handle<GameObject>& v, const nlohmann::json& j, const FieldReader& reader) {
    // Null is a valid value that clears the reference; a path that leads nowhere is an error,
    // thrown by resolve_object.
    if (j.is_null()) { v.reset(); return; }
    if (!j.is_string()) detail::field_type_error("an object path", j);
    v = Handle<GameObject>(reader.resolve_object(j.get<std::string>()));
  }
  static nlohmann::json write(const Handle<GameObject>& v) {
    // A handle whose target has been destroyed reads as null, so it is written as null and not as
    // a stale path.
    GameObject* o = v.get();
    return o ? nlohmann::json(o->path()) : nlohmann::json(nullptr);
  }
  static void remap(Handle<GameObject>& v, const ReferenceMap& map) {
    // A target that is not in the map lies outside the template, and the reference to it is left
    // alone. The cast relies on the map pairing a game object with a game object.
    if (auto it = map.find(v.get()); it != map.end()) v = Handle<GameObject>(static_cast<GameObject*>(it->second));
  }
};

// A reference to a component: the path of its object (the first component of the type
// there is taken).
template <class C>
struct FieldTraits<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void read(Handle<C>& v, const nlohmann::json& j, const FieldReader& reader) {
    if (j.is_null()) { v.reset(); return; }
    if (!j.is_string()) detail::field_type_error("an object path", j);
    // The result is used without a null check because resolve_object promises to throw when
    // nothing is at the path.
    GameObject* o = reader.resolve_object(j.get<std::string>());
    C* c = o->get_component<C>();
    if (!c) throw FieldError("the object " + j.get<std::string>() + " has no component of the referenced type");
    v = Handle<C>(c);
  }
  static nlohmann::json write(const Handle<C>& v) {
    C* c = v.get();
    return c ? nlohmann::json(c->game_object().path()) : nlohmann::json(nullptr);
  }
  static void remap(Handle<C>& v, const ReferenceMap& map) {
    // The map's keys are Object pointers, so the component pointer is converted to its Object base
    // before the lookup. The way back goes down through Component to C, which needs the copy to be
    // of the same component type as the original.
    if (auto it = map.find(static_cast<const Object*>(v.get())); it != map.end())
      v = Handle<C>(static_cast<C*>(static_cast<Component*>(it->second)));
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void read(std::vector<T>& v, const nlohmann::json& j, const FieldReader& reader) {
    if (!j.is_array()) detail::field_type_error("an array", j);
    // Elements are read into a new vector and moved into v at the end, so a failure half way
    // leaves v as it was. T must be default-constructible.
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::read(out[i], j[i], reader);
      } catch (const FieldError& e) {
        // Each level of nesting adds its own index in front, so the message leads to the faulty
        // value: "element 2: element 0: expected a number, found null".
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static nlohmann::json write(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(FieldTraits<T>::write(e));
    return out;
  }
  static void remap(std::vector<T>& v, const ReferenceMap& map) {
    for (auto& e : v) FieldTraits<T>::remap(e, map);
  }
};

// vector<bool> has no element references: read it through a plain copy.
template <>
struct FieldTraits<std::vector<bool>> {
  // A full specialisation wins over the vector<T> one above. Entries follow the rules of
  // FieldTraits<bool>, so [true, 0, 2] gives true, false, true.
  static void read(std::vector<bool>& v, const nlohmann::json& j, const FieldReader& reader) {
    if (!j.is_array()) detail::field_type_error("an array", j);
    v.clear();
    for (const auto& e : j) {
      bool b = false;
      FieldTraits<bool>::read(b, e, reader);
      v.push_back(b);
    }
  }
  static nlohmann::json write(const std::vector<bool>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (bool b : v) out.push_back(b);
    return out;
  }
  static void remap(std::vector<bool>&, const ReferenceMap&) {}
};

}  // namespace offroad
