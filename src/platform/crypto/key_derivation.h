#pragma once
// Password-based key derivation (PBKDF2, RFC 2898 / RFC 8018) with HMAC-SHA1, on OpenSSL.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace offroad {

// Derives `length` bytes from the pass phrase's bytes (UTF-8 as given) and the salt.
// Throws std::runtime_error when the crypto library fails (never for ordinary input).
std::vector<std::uint8_t> pbkdf2_hmac_sha1(std::string_view pass_phrase,
                                           std::span<const std::uint8_t> salt, int iterations,
                                           std::size_t length);

}  // namespace offroad
