#pragma once
// What one preference holds: a 32-bit int, a float or a string. The type a key was last
// written with is part of its value; reading it as another type gives the caller's default.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace offroad {

enum class PrefType : std::uint8_t { Int = 0, Float = 1, String = 2 };

// Index order matches PrefType (variant index == type tag).
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefType pref_type_of(const PrefValue& value) {
  return static_cast<PrefType>(value.index());
}

// "int", "float" or "string": the names the prefs command and the logs use.
std::string_view pref_type_name(PrefType type);

struct PrefEntry {
  std::string key;
  PrefValue value;
  bool operator==(const PrefEntry&) const = default;
};

// A key or value made safe to print in one log line: control bytes, quotes and backslashes
// escaped, long texts shortened.
std::string printable_pref_text(std::string_view text, std::size_t max_length = 200);

}  // namespace offroad
