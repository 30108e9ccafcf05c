#pragma once
// Internal to the crypto area: the AES-NI engine of Rijndael256 (rijndael256_aes_ni.cpp).
#include <cstddef>
#include <cstdint>

namespace offroad::rijndael256_detail {

bool aes_ni_supported();

// `encrypt_keys` / `decrypt_keys`: the 120 round-key words of Rijndael256, laid out as bytes.
void aes_ni_encrypt_block(const std::uint32_t* encrypt_keys, const std::uint8_t* in,
                          std::uint8_t* out);
void aes_ni_decrypt_block(const std::uint32_t* decrypt_keys, const std::uint8_t* in,
                          std::uint8_t* out);
void aes_ni_cbc_encrypt(const std::uint32_t* encrypt_keys, std::uint8_t* data,
                        std::size_t blocks, const std::uint8_t* iv);
void aes_ni_cbc_decrypt(const std::uint32_t* decrypt_keys, std::uint8_t* data,
                        std::size_t blocks, const std::uint8_t* iv);

}  // namespace offroad::rijndael256_detail
