#pragma once
// Base64 with the standard alphabet and padding (RFC 4648, section 4).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace offroad {

std::string base64_encode(std::span<const std::uint8_t> bytes);

enum class Base64Whitespace {
  reject,  // any character outside the alphabet fails
  ignore,  // spaces, tabs and line breaks anywhere are skipped (text documents, wrapped lines)
};

// Strict decoding: only the standard alphabet, length a multiple of four, "=" only as the
// last one or two characters, and unused bits of the last character zero (so every text
// has a single meaning). Nothing on any violation.
std::optional<std::vector<std::uint8_t>> base64_decode(
    std::string_view text, Base64Whitespace whitespace = Base64Whitespace::reject);

}  // namespace offroad
