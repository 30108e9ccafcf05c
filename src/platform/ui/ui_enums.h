/*
 * Defines the UI choice types and converts them to and from JSON. Each enum has an EnumNames table
 * whose positions equal the enum's values; enum_name() and NamedEnumTraits index it by value, and
 * reading searches it by name. The FieldTraits specialisations at the end connect each enum to
 * that shared code. A new enum therefore needs its values, its table and its specialisation.
 */
#pragma once
// The choice fields of the UI components. Scene files write them by name ("Filled",
// "Radial360", "MiddleCenter") or by number, in the order listed here.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/field_traits.h"

namespace offroad {

// Values start at 0 and follow the order written. Inserting one in the middle shifts those after
// it, which changes what numbers in existing scene files mean and requires the same change in the
// name table.
enum class ImageType { Simple, Sliced, Tiled, Filled };
// How a Filled image is cut by its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Listed row by row, three to a row, so value / 3 is the row and value % 3 the column: MiddleRight
// is 5, giving row 1 and column 2.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldItalic };
enum class TextWrap { Wrap, Overflow };
// How a button or other selectable shows its state on its target graphic.
enum class Transition { None, ColorTint, SpriteSwap };
// Direction in which a slider or scrollbar grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
enum class MovementType { Unrestricted, Elastic, Clamped };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Fill origins (Image::fill_origin) by method.
namespace fill_origin {
// An origin has meaning only together with its fill method: 1 is right for Horizontal, but top for
// Vertical.
inline constexpr int kLeft = 0, kRight = 1;                       // Horizontal
inline constexpr int kBottom = 0, kTop = 1;                       // Vertical
inline constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;  // Radial360 / 180
}  // namespace fill_origin

// Declared without a body, so using an enum that has no table fails to compile.
template <class E>
struct EnumNames;
// The array size is written by hand. Too many names fail to compile, but too few leave empty names
// at the end, so change size and names together.
template <> struct EnumNames<ImageType> { static constexpr std::array<std::string_view, 4> names{"Simple", "Sliced", "Tiled", "Filled"}; };
template <> struct EnumNames<FillMethod> { static constexpr std::array<std::string_view, 5> names{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}; };
template <> struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                         "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};
template <> struct EnumNames<FontStyle> { static constexpr std::array<std::string_view, 4> names{"Normal", "Bold", "Italic", "BoldItalic"}; };
template <> struct EnumNames<TextWrap> { static constexpr std::array<std::string_view, 2> names{"Wrap", "Overflow"}; };
template <> struct EnumNames<Transition> { static constexpr std::array<std::string_view, 3> names{"None", "ColorTint", "SpriteSwap"}; };
template <> struct EnumNames<SliderDirection> {
  static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};
template <> struct EnumNames<MovementType> { static constexpr std::array<std::string_view, 3> names{"Unrestricted", "Elastic", "Clamped"}; };
template <> struct EnumNames<CanvasScaleMode> { static constexpr std::array<std::string_view, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"}; };

// MiddleCenter has value 4 and gives names[4]. A value outside the table gives "?"; a negative one
// does too, because it becomes a very large size_t.
template <class E>
std::string_view enum_name(E value) {
  const auto& names = EnumNames<E>::names;
  auto i = static_cast<size_t>(value);
  return i < names.size() ? names[i] : std::string_view("?");
}

namespace detail {
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Shared reading and writing for the enums here; the table supplies both the valid range and the
// names.
template <class E>
struct NamedEnumTraits {
  static void read(E& v, const nlohmann::json& j, const FieldReader&) {
    const auto& names = EnumNames<E>::names;
    // For ImageType, 0 to 3 are accepted, while -1 and 4 are errors. A number with a fraction
    // part, even 1.0, is not an integer to the JSON library and ends in the error below.
    if (j.is_number_integer()) {
      int i = j.get<int>();
      if (i < 0 || i >= static_cast<int>(names.size())) field_type_error(allowed().c_str(), j);
      v = static_cast<E>(i);
      return;
    }
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      // Case does not matter: "filled" matches index 3 and gives ImageType::Filled.
      for (size_t i = 0; i < names.size(); ++i)
        if (equal_ignoring_case(s, names[i])) {
          v = static_cast<E>(i);
          return;
        }
    }
    // Reached by unmatched strings and by other kinds of JSON value.
    field_type_error(allowed().c_str(), j);
  }
  // Writes the name even if the value was read as a number, so saved data does not depend on the
  // order of the values.
  static nlohmann::json write(E v) { return std::string(enum_name(v)); }
  // An enum holds no object references, so there is nothing to remap.
  static void remap(E&, const ReferenceMap&) {}
  // Builds the list for the error message from the table, for example "one of Wrap Overflow".
  static std::string allowed() {
    std::string out = "one of";
    for (auto n : EnumNames<E>::names) out += std::string(" ") + std::string(n);
    return out;
  }
};
}  // namespace detail

// The static functions are inherited, so each specialisation needs no body of its own.
template <> struct FieldTraits<ImageType> : detail::NamedEnumTraits<ImageType> {};
template <> struct FieldTraits<FillMethod> : detail::NamedEnumTraits<FillMethod> {};
template <> struct FieldTraits<TextAnchor> : detail::NamedEnumTraits<TextAnchor> {};
template <> struct FieldTraits<FontStyle> : detail::NamedEnumTraits<FontStyle> {};
template <> struct FieldTraits<TextWrap> : detail::NamedEnumTraits<TextWrap> {};
template <> struct FieldTraits<Transition> : detail::NamedEnumTraits<Transition> {};
template <> struct FieldTraits<SliderDirection> : detail::NamedEnumTraits<SliderDirection> {};
template <> struct FieldTraits<MovementType> : detail::NamedEnumTraits<MovementType> {};
template <> struct FieldTraits<CanvasScaleMode> : detail::NamedEnumTraits<CanvasScaleMode> {};

}  // namespace offroad
