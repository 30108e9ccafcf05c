/*
 * Pads and encrypts, or decrypts and unpads, a copy of the caller's bytes, leaving the chaining
 * itself to the cipher's in-place methods.
 */
#include "platform/crypto/cbc_pkcs7.h"

namespace offroad {

std::vector<std::uint8_t> encrypt_cbc_pkcs7(const Rijndael256& cipher, Rijndael256Iv iv,
                                            std::span<const std::uint8_t> plaintext) {
  // Ranges from 1 to 32: 5 bytes get 27 more, and 32 bytes get a whole extra block, so the last
  // byte is a pad length for every plaintext.
  std::size_t pad = rijndael256_block_size - plaintext.size() % rijndael256_block_size;
  std::vector<std::uint8_t> data(plaintext.begin(), plaintext.end());
  data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));
  cipher.cbc_encrypt(data, iv);
  return data;
}

std::optional<std::vector<std::uint8_t>> decrypt_cbc_pkcs7(const Rijndael256& cipher,
                                                           Rijndael256Iv iv,
                                                           std::span<const std::uint8_t> ciphertext) {
  if (ciphertext.empty() || ciphertext.size() % rijndael256_block_size != 0) return std::nullopt;
  std::vector<std::uint8_t> data(ciphertext.begin(), ciphertext.end());
  cipher.cbc_decrypt(data, iv);

  // Check the whole last block without stopping early, so the time taken does not tell
  // where the padding went wrong.
  std::size_t pad = data.back();
  bool good = pad >= 1 && pad <= rijndael256_block_size;
  std::uint8_t mismatch = 0;
  const std::uint8_t* last = data.data() + data.size() - rijndael256_block_size;
  for (std::size_t i = 0; i < rijndael256_block_size; ++i) {
    // A pad above 32 wraps this unsigned subtraction to a huge value, so no byte counts as
    // padding; `good` is already false and rejects it.
    bool in_pad = i >= rijndael256_block_size - pad;
    mismatch |= static_cast<std::uint8_t>(in_pad ? (last[i] ^ pad) : 0);
  }
  if (!good || mismatch != 0) return std::nullopt;
  data.resize(data.size() - pad);
  return data;
}

}  // namespace offroad
