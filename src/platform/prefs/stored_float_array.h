#pragma once
// Float arrays in one string preference: colours (r, g, b, a) and three-float positions
// (the colour pickers' knobs). The stored form is the standard Base64 of a byte block made
// of one type byte, 0 for a float array, then each float as a 32-bit IEEE 754 value in
// little-endian order: a colour takes 17 bytes, 24 Base64 characters.
//
// Reading never fails loudly: a missing key gives no floats; a value that is not such a
// block is reported on the console ("Corrupt preference file for CarColor",
// "CarColor is not a Float array") and gives no floats. A colour with fewer than four
// floats reads as (0, 0, 0, 0); three floats with fewer than three read as (0, 0, 0).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/prefs/prefs_store.h"

namespace offroad {

// The first byte of a stored block names what it holds; only float arrays are used.
enum class StoredArrayType : std::uint8_t { Float = 0 };

// The Base64 text of a float array.
std::string encode_float_array(std::span<const float> values);
// The floats of a stored text; `key` only names the preference in the console messages.
std::vector<float> decode_float_array(std::string_view key, std::string_view stored);

std::vector<float> get_float_array(const PrefsStore& prefs, std::string_view key);
void set_float_array(PrefsStore& prefs, std::string_view key, std::span<const float> values);

// (0, 0, 0, 0) when the key is missing or unreadable.
Color get_color(const PrefsStore& prefs, std::string_view key);
void set_color(PrefsStore& prefs, std::string_view key, const Color& color);

// (0, 0, 0) when the key is missing or unreadable.
Vec3 get_vector3(const PrefsStore& prefs, std::string_view key);
void set_vector3(PrefsStore& prefs, std::string_view key, const Vec3& value);

}  // namespace offroad
