#include "platform/crypto/base64.h"

#include <array>

namespace offroad {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t invalid = -1;
constexpr std::int8_t padding = -2;
constexpr std::int8_t space = -3;

constexpr std::array<std::int8_t, 256> make_decode_table() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = invalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  table['='] = padding;
  for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = space;
  return table;
}

constexpr std::array<std::int8_t, 256> decode_table = make_decode_table();

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += alphabet[(group >> 6) & 63];
    text += alphabet[group & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text,
                                                       Base64Whitespace whitespace) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int in_group = 0;    // characters of the current group of four
  int pad_count = 0;   // "=" seen; only more "=" and whitespace may follow
  for (char c : text) {
    std::int8_t value = decode_table[static_cast<unsigned char>(c)];
    if (value == space) {
      if (whitespace == Base64Whitespace::ignore) continue;
      return std::nullopt;
    }
    if (value == invalid) return std::nullopt;
    if (value == padding) {
      // "=" may only fill the third and fourth places of the final group.
      if (in_group < 2) return std::nullopt;
      ++pad_count;
      ++in_group;
      if (in_group == 4) in_group = 0;
      continue;
    }
    if (pad_count > 0) return std::nullopt;  // data after padding
    group = (group << 6) | static_cast<std::uint32_t>(value);
    ++in_group;
    if (in_group == 4) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 16));
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      bytes.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      in_group = 0;
    }
  }
  if (in_group != 0) return std::nullopt;  // length not a multiple of four
  if (pad_count == 1) {
    // Three characters of data carry 18 bits for two bytes: the low 2 must be zero.
    if (group & 0x3) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(group >> 10));
    bytes.push_back(static_cast<std::uint8_t>(group >> 2));
  } else if (pad_count == 2) {
    // Two characters carry 12 bits for one byte: the low 4 must be zero.
    if (group & 0xf) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(group >> 4));
  } else if (pad_count > 2) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace offroad
