#pragma once
// Rijndael256 in cipher-block chaining mode with PKCS#7 padding (1 to 32 bytes, each holding
// the pad length).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/crypto/rijndael256.h"

namespace offroad {

using Rijndael256Iv = std::span<const std::uint8_t, rijndael256_block_size>;

std::vector<std::uint8_t> encrypt_cbc_pkcs7(const Rijndael256& cipher, Rijndael256Iv iv,
                                            std::span<const std::uint8_t> plaintext);

// Nothing when the ciphertext is empty, not a whole number of blocks, or its padding is
// wrong (the usual sign of a wrong key).
std::optional<std::vector<std::uint8_t>> decrypt_cbc_pkcs7(const Rijndael256& cipher,
                                                           Rijndael256Iv iv,
                                                           std::span<const std::uint8_t> ciphertext);

}  // namespace offroad
