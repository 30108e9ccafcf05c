#pragma once
// The cipher of the configuration documents. A document is the Base64 text (standard
// alphabet, padded) of salt (32 bytes) ‖ iv (32 bytes) ‖ ciphertext, where the ciphertext is
// the UTF-8 text under Rijndael with a 256-bit block and key, CBC mode, PKCS#7 padding, and
// the key is PBKDF2-HMAC-SHA1 of the pass phrase with that salt, 1000 iterations.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace offroad {

class StringCipher {
 public:
  StringCipher() = delete;

  static constexpr int Keysize = 256;               // bits, of the key and of the block
  static constexpr int DerivationIterations = 1000;

  // Enciphers with a fresh random salt and iv, so two calls never give the same text.
  // Throws std::runtime_error only when no strong random source is available.
  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

  // The plain text, or "" on any failure: bad Base64, fewer than 64 bytes, a ciphertext
  // that is not whole blocks, bad padding (nearly always the sign of a wrong pass phrase).
  // Spaces and line breaks in the text are skipped, so a document that was wrapped or
  // saved with a final newline still reads. Bytes that are not valid UTF-8 come back as
  // U+FFFD. Never reads or writes out of bounds, whatever the input.
  static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

  // 32 bytes from a cryptographically strong source.
  static std::array<std::uint8_t, 32> Generate256BitsOfRandomEntropy();
};

// `bytes` as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace offroad
