/*
 * Packs floats into a typed byte block, stores it as Base64 text in one string preference, and
 * unpacks it again. Colours and vectors go through the general array functions, which do the store
 * access and pass the text through the encoder or decoder. Bad text is logged in the decoder and
 * becomes an empty array, which the colour and vector readers turn into zeros.
 */
#include "platform/prefs/stored_float_array.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/core/log.h"
#include "platform/crypto/base64.h"

namespace offroad {
namespace {

std::string_view type_name(StoredArrayType type) {
  switch (type) {
    case StoredArrayType::Float: return "Float";
  }
  return "Unknown";
}

}  // namespace

std::string encode_float_array(std::span<const float> values) {
  std::vector<std::uint8_t> block;
  block.reserve(1 + values.size() * 4);
  block.push_back(static_cast<std::uint8_t>(StoredArrayType::Float));
  for (float value : values) {
    // The exact bit pattern is stored: 1.0f is 0x3F800000 and goes out as the bytes 00 00 80 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)  // little-endian on every machine
      block.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return base64_encode(block);
}

std::vector<float> decode_float_array(std::string_view key, std::string_view stored) {
  // A good block is one type byte plus whole floats: 17 bytes pass because 16 divides by four, 16
  // bytes fail because 15 does not.
  const auto block = base64_decode(stored);
  // Text that is not Base64 at all counts as a corrupt entry as well.
  if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
    log_error(fmt::format("Corrupt preference file for {}", key));
    return {};
  }
  if ((*block)[0] != static_cast<std::uint8_t>(StoredArrayType::Float)) {
    log_error(fmt::format("{} is not a {} array", key, type_name(StoredArrayType::Float)));
    return {};
  }
  std::vector<float> values;
  values.reserve((block->size() - 1) / 4);
  for (std::size_t i = 1; i < block->size(); i += 4) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= std::uint32_t{(*block)[i + b]} << (8 * b);
    values.push_back(std::bit_cast<float>(bits));
  }
  return values;
}

std::vector<float> get_float_array(const PrefsStore& prefs, std::string_view key) {
  // Checked first so that a missing key stays silent; its empty default text would be logged as
  // corrupt.
  if (!prefs.has_key(key)) return {};
  // A key holding an int or a float reads as an empty string, which is a corrupt block.
  return decode_float_array(key, prefs.get_string(key));
}

void set_float_array(PrefsStore& prefs, std::string_view key, std::span<const float> values) {
  prefs.set_string(key, encode_float_array(values));
}

Color get_color(const PrefsStore& prefs, std::string_view key) {
  const std::vector<float> values = get_float_array(prefs, key);
  // Longer arrays are accepted and only their first four floats are used.
  if (values.size() < 4) return Color{0, 0, 0, 0};
  return Color{values[0], values[1], values[2], values[3]};
}

void set_color(PrefsStore& prefs, std::string_view key, const Color& color) {
  const float values[] = {color.r, color.g, color.b, color.a};
  set_float_array(prefs, key, values);
}

Vec3 get_vector3(const PrefsStore& prefs, std::string_view key) {
  const std::vector<float> values = get_float_array(prefs, key);
  if (values.size() < 3) return Vec3{0, 0, 0};
  return Vec3{values[0], values[1], values[2]};
}

void set_vector3(PrefsStore& prefs, std::string_view key, const Vec3& value) {
  const float values[] = {value.x, value.y, value.z};
  set_float_array(prefs, key, values);
}

}  // namespace offroad
