#pragma once
// Standard Base64 (RFC 4648 section 4: A-Z a-z 0-9 + /, '=' padding), strict on decode:
// no whitespace, no missing or extra padding, no bits left over in the last character.
// The preference store uses it for its stored float arrays (colours, knob positions).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace offroad {

std::string base64_encode(std::span<const std::uint8_t> bytes);
// nullopt when the text is not canonical Base64.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace offroad
