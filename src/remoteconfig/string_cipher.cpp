/*
 * Turns text into a self-contained Base64 document and back. Encrypt stores the random salt and iv
 * in front of the ciphertext, so Decrypt can derive the same key from the pass phrase alone.
 * Decrypt checks the sizes before it cuts the document up, and repairs the resulting text with
 * to_valid_utf8. No state is kept between calls.
 */
#include "remoteconfig/string_cipher.h"

#include <vector>

#include <openssl/crypto.h>

#include "platform/crypto/crypto.h"

namespace offroad {
namespace {

// 256 / 8 = 32. Decrypt also uses it as the length of the salt and of the iv.
constexpr std::size_t key_bytes = StringCipher::Keysize / 8;

// The derived key, wiped when done with.
struct DerivedKey {
  std::vector<std::uint8_t> bytes;
  DerivedKey(std::string_view pass_phrase, std::span<const std::uint8_t> salt)
      : bytes(pbkdf2_hmac_sha1(pass_phrase, salt, StringCipher::DerivationIterations, key_bytes)) {}
  // OPENSSL_cleanse is used because a plain memset just before the memory is freed may be
  // optimised away.
  ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
  // Deleting the copy also suppresses the implicit move, so the key stays in this one buffer.
  DerivedKey(const DerivedKey&) = delete;
  DerivedKey& operator=(const DerivedKey&) = delete;
  // The view points into `bytes`, so it must not outlive this object. Its fixed extent is not
  // checked against the vector, so key_bytes has to match rijndael256_key_size.
  std::span<const std::uint8_t, rijndael256_key_size> span() const {
    return std::span<const std::uint8_t, rijndael256_key_size>(bytes.data(), rijndael256_key_size);
  }
};

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::array<std::uint8_t, 32> StringCipher::Generate256BitsOfRandomEntropy() {
  std::array<std::uint8_t, 32> bytes{};
  secure_random_bytes(bytes);
  return bytes;
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  auto salt = Generate256BitsOfRandomEntropy();
  auto iv = Generate256BitsOfRandomEntropy();
  DerivedKey key(passPhrase, salt);
  Rijndael256 cipher(key.span());
  std::vector<std::uint8_t> ciphertext = encrypt_cbc_pkcs7(cipher, iv, as_bytes(plainText));

  std::vector<std::uint8_t> document;
  document.reserve(salt.size() + iv.size() + ciphertext.size());
  document.insert(document.end(), salt.begin(), salt.end());
  document.insert(document.end(), iv.begin(), iv.end());
  document.insert(document.end(), ciphertext.begin(), ciphertext.end());
  return base64_encode(document);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
  try {
    auto document = base64_decode(cipherText, Base64Whitespace::ignore);
    // Must come before the subspan calls, which are undefined for an offset past the end.
    if (!document || document->size() < 2 * key_bytes) return "";
    std::span<const std::uint8_t> all(*document);
    auto salt = all.subspan(0, key_bytes);
    Rijndael256Iv iv(all.data() + key_bytes, rijndael256_block_size);
    auto ciphertext = all.subspan(2 * key_bytes);
    // A document of exactly 64 bytes passes the first check and stops here: PKCS#7 adds at least
    // one byte, so a real ciphertext is never empty. One of 100 bytes leaves 36, not whole 32-byte
    // blocks.
    if (ciphertext.empty() || ciphertext.size() % rijndael256_block_size != 0) return "";

    DerivedKey key(passPhrase, salt);  // once per document, not per block
    Rijndael256 cipher(key.span());
    auto plain = decrypt_cbc_pkcs7(cipher, iv, ciphertext);
    if (!plain) return "";
    std::string text = to_valid_utf8({reinterpret_cast<const char*>(plain->data()), plain->size()});
    OPENSSL_cleanse(plain->data(), plain->size());
    return text;
  } catch (const std::exception&) {
    return "";
  }
}

// E2 82 41 has a good two-byte prefix, so it gives one U+FFFD, skips two bytes and then reads "A".
// E0 80 80 fails at its second byte, so it gives three, one for each byte. The output can
// therefore outgrow the reserved size.
std::string to_valid_utf8(std::string_view bytes) {
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte (no overlong forms,
    // no surrogates, nothing above U+10FFFF).
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c == 0xE0) length = 3, low = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) length = 3;
    else if (c == 0xED) length = 3, high = 0x9F;
    else if (c >= 0xEE && c <= 0xEF) length = 3;
    else if (c == 0xF0) length = 4, low = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) length = 4;
    else if (c == 0xF4) length = 4, high = 0x8F;

    std::size_t valid = length == 0 ? 0 : 1;  // bytes of a well-formed prefix
    if (length != 0 && i + 1 < bytes.size()) {
      auto second = static_cast<unsigned char>(bytes[i + 1]);
      if (second >= low && second <= high) {
        valid = 2;
        while (valid < length && i + valid < bytes.size() &&
               is_continuation(static_cast<unsigned char>(bytes[i + valid]))) {
          ++valid;
        }
      }
    }
    if (length != 0 && valid == length) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out += replacement;  // one replacement for the broken sequence
      // A byte that cannot start a sequence leaves `valid` at 0; stepping by at least 1 keeps the
      // loop moving.
      i += valid == 0 ? 1 : valid;
    }
  }
  return out;
}

}  // namespace offroad
