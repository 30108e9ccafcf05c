/*
 * Converts four renderer enums to JSON and back, for clear flags, light type, fog mode and
 * particle shape. Each FieldTraits specialisation holds a constexpr table of name and value pairs
 * and hands it to one shared template, which searches it in both directions. Reading takes a name
 * or a whole number and ends in a field type error for anything else, while writing prefers the
 * name. The table alone decides what can be read, so a new enumerator needs an entry there.
 */
#pragma once
// Scene files write the renderer's choice fields by name ("Skybox", "Point") or number.
#include <array>
#include <string_view>
#include <utility>

#include "platform/core/field_traits.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace offroad {

namespace detail {
// Reads a value given by number or by one of the names (case-insensitive).
template <class E, size_t N>
struct NamedValueTraits {
  using Names = std::array<std::pair<std::string_view, E>, N>;
  // Assigns v only when a table entry matches. A number has to be in the table too: 7 is refused
  // for a fog mode instead of being cast to a value no code handles.
  static void read_with(E& v, const nlohmann::json& j, const Names& names) {
    // Only whole numbers pass; 2.0 is a floating-point value in JSON and goes on to the error.
    if (j.is_number_integer()) {
      int i = j.get<int>();
      for (const auto& [name, value] : names)
        if (static_cast<int>(value) == i) {
          v = value;
          return;
        }
    } else if (j.is_string()) {
      std::string s = j.get<std::string>();
      for (const auto& [name, value] : names)
        if (s.size() == name.size() && std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
              // The casts matter because std::tolower is undefined for negative char values.
              return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
          v = value;
          return;
        }
    }
    // For FogMode the text reads "one of Linear (1) Exponential (2) ExponentialSquared (3)".
    std::string allowed = "one of";
    for (const auto& [name, value] : names) allowed += " " + std::string(name) + " (" + std::to_string(static_cast<int>(value)) + ")";
    field_type_error(allowed.c_str(), j);
  }
  // A value without a table entry is written as its number, so saving doesn't fail on it.
  static nlohmann::json write_with(E v, const Names& names) {
    for (const auto& [name, value] : names)
      if (value == v) return std::string(name);
    return static_cast<int>(v);
  }
};
}  // namespace detail

template <>
struct FieldTraits<CameraClearFlags> {
  // The array size and the number given to NamedValueTraits must change together, or the calls
  // won't compile.
  static constexpr std::array<std::pair<std::string_view, CameraClearFlags>, 4> names{
      {{"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor}, {"Depth", CameraClearFlags::Depth},
       {"Nothing", CameraClearFlags::Nothing}}};
  static void read(CameraClearFlags& v, const nlohmann::json& j, const FieldReader&) {
    detail::NamedValueTraits<CameraClearFlags, 4>::read_with(v, j, names);
  }
  static nlohmann::json write(CameraClearFlags v) { return detail::NamedValueTraits<CameraClearFlags, 4>::write_with(v, names); }
  static void remap(CameraClearFlags&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<LightType> {
  static constexpr std::array<std::pair<std::string_view, LightType>, 3> names{
      {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}}};
  static void read(LightType& v, const nlohmann::json& j, const FieldReader&) {
    detail::NamedValueTraits<LightType, 3>::read_with(v, j, names);
  }
  static nlohmann::json write(LightType v) { return detail::NamedValueTraits<LightType, 3>::write_with(v, names); }
  static void remap(LightType&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<FogMode> {
  static constexpr std::array<std::pair<std::string_view, FogMode>, 3> names{
      {{"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential}, {"ExponentialSquared", FogMode::ExponentialSquared}}};
  static void read(FogMode& v, const nlohmann::json& j, const FieldReader&) { detail::NamedValueTraits<FogMode, 3>::read_with(v, j, names); }
  static nlohmann::json write(FogMode v) { return detail::NamedValueTraits<FogMode, 3>::write_with(v, names); }
  static void remap(FogMode&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<ParticleShape> {
  static constexpr std::array<std::pair<std::string_view, ParticleShape>, 6> names{
      {{"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}, {"Hemisphere", ParticleShape::Hemisphere},
       {"Box", ParticleShape::Box}, {"Point", ParticleShape::Point}, {"Circle", ParticleShape::Circle}}};
  static void read(ParticleShape& v, const nlohmann::json& j, const FieldReader&) {
    detail::NamedValueTraits<ParticleShape, 6>::read_with(v, j, names);
  }
  static nlohmann::json write(ParticleShape v) { return detail::NamedValueTraits<ParticleShape, 6>::write_with(v, names); }
  static void remap(ParticleShape&, const ReferenceMap&) {}
};

}  // namespace offroad
