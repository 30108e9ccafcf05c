/*
 * Converts bytes to padded base64 text and back, using one alphabet for both directions. The
 * decode table is derived from that alphabet at compile time, so the two cannot drift apart.
 * Decoding is strict: text that the encoder could not have produced gives nullopt, not a partial
 * result.
 */
#include "platform/prefs/base64.h"

#include <array>

namespace offroad {
namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int invalid = -1;

constexpr std::array<int, 256> make_decode_table() {
  std::array<int, 256> table{};
  // Zero is the value of 'A', so unused entries need a mark of their own.
  for (int& entry : table) entry = invalid;
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr std::array<int, 256> decode_table = make_decode_table();

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += alphabet[(n >> 6) & 63];
    out += alphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // The byte 77 gives sextets 19 and 16, so "TQ==".
    const std::uint32_t n = bytes[i] << 16;
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += alphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  // Empty text passes and decodes to an empty vector, not nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int padding = 0;
    if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
    int sextets[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4 - padding; ++j) {
      // The cast keeps characters above 127 from becoming negative indices where char is signed.
      sextets[j] = decode_table[static_cast<unsigned char>(text[i + j])];
      if (sextets[j] == invalid) return std::nullopt;  // also catches '=' in the middle
    }
    const std::uint32_t n = (sextets[0] << 18) | (sextets[1] << 12) | (sextets[2] << 6) | sextets[3];
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(n));
    // Canonical form: the bits a padded group does not use must be zero.
    if (padding == 1 && (n & 0xff) != 0) return std::nullopt;
    // "TR==" fails here: 17 << 12 leaves 0x1000 in the low bits, while "TQ==" leaves zero.
    if (padding == 2 && (n & 0xffff) != 0) return std::nullopt;
  }
  return out;
}

}  // namespace offroad
