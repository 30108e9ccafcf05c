/*
 * Turns hex text into bytes and back, makes repeatable pseudo-random bytes, and runs a second
 * cipher implementation whose output the tests compare with. The byte helpers return fresh values,
 * while the cipher helper overwrites its data argument and reports failure by throwing.
 */
#pragma once
// Helpers for the crypto tests: hex text, seeded bytes, and libmcrypt as an oracle.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <mcrypt.h>

namespace offroad::test {

inline std::vector<std::uint8_t> from_hex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  // Takes two digits a step, so "0c60" gives 0x0c and 0x60; a last unpaired digit is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

inline std::string to_hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

inline std::vector<std::uint8_t> seeded_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(size);
  // Keeps the low eight bits of each 32-bit output, so the same size and seed give the same bytes
  // on any platform.
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

// libmcrypt "rijndael-256" in CBC mode over whole blocks, in place.
inline void mcrypt_cbc(bool encrypt, const std::vector<std::uint8_t>& key,
                       const std::vector<std::uint8_t>& iv, std::vector<std::uint8_t>& data) {
  MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                     const_cast<char*>("cbc"), nullptr);
  if (module == MCRYPT_FAILED) throw std::runtime_error("libmcrypt has no rijndael-256");
  // The C interface takes non-const pointers, so it works on copies.
  std::vector<std::uint8_t> key_copy = key, iv_copy = iv;
  if (mcrypt_generic_init(module, key_copy.data(), static_cast<int>(key_copy.size()), iv_copy.data()) < 0) {
    mcrypt_module_close(module);
    throw std::runtime_error("libmcrypt init failed");
  }
  if (!data.empty()) {
    if (encrypt) {
      mcrypt_generic(module, data.data(), static_cast<int>(data.size()));
    } else {
      mdecrypt_generic(module, data.data(), static_cast<int>(data.size()));
    }
  }
  mcrypt_generic_deinit(module);
  mcrypt_module_close(module);
}

}  // namespace offroad::test
