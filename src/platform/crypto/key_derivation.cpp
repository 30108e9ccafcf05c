/*
 * Checks the sizes, then has OpenSSL fill a key buffer of the requested length, reporting bad
 * arguments and library failure by different exceptions.
 */
#include "platform/crypto/key_derivation.h"

#include <limits>
#include <stdexcept>

#include <openssl/evp.h>

namespace offroad {

std::vector<std::uint8_t> pbkdf2_hmac_sha1(std::string_view pass_phrase,
                                           std::span<const std::uint8_t> salt, int iterations,
                                           std::size_t length) {
  // OpenSSL takes these lengths as int, so the limit has to be checked before the casts below,
  // which could otherwise turn a large size negative.
  constexpr auto int_max = static_cast<std::size_t>(std::numeric_limits<int>::max());
  if (iterations < 1 || length == 0 || length > int_max || pass_phrase.size() > int_max ||
      salt.size() > int_max) {
    throw std::invalid_argument("pbkdf2_hmac_sha1: bad parameters");
  }
  std::vector<std::uint8_t> key(length);
  // OpenSSL takes a null-terminated-or-sized password; an empty one needs a valid pointer.
  const char* password = pass_phrase.empty() ? "" : pass_phrase.data();
  int ok = PKCS5_PBKDF2_HMAC(password, static_cast<int>(pass_phrase.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha1(),
                             static_cast<int>(key.size()), key.data());
  // PKCS5_PBKDF2_HMAC returns 1 on success; otherwise the buffer is dropped and not returned as a
  // key.
  if (ok != 1) throw std::runtime_error("pbkdf2_hmac_sha1: key derivation failed");
  return key;
}

}  // namespace offroad
