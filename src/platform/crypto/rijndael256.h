#pragma once
// Rijndael with a 256-bit block and a 256-bit key (14 rounds). This is not AES: AES fixed
// the block at 128 bits, so no maintained library offers this variant. The remote
// configuration documents are enciphered with it.
//
// Two engines share one key schedule: portable table code, and the CPU's AES instructions
// (AES-NI) driving the 256-bit block two halves at a time. The AES-NI engine is only chosen
// when the CPU reports the instructions at run time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace offroad {

inline constexpr std::size_t rijndael256_block_size = 32;
inline constexpr std::size_t rijndael256_key_size = 32;

enum class Rijndael256Engine {
  automatic,  // AES-NI when the CPU has it, portable otherwise
  portable,
  aes_ni,     // falls back to portable when the CPU lacks the instructions
};

// True when this CPU (and this build) can run the AES-NI engine.
bool rijndael256_aes_ni_available();

class Rijndael256 {
 public:
  static constexpr int rounds = 14;
  static constexpr int round_key_words = 8 * (rounds + 1);

  explicit Rijndael256(std::span<const std::uint8_t, rijndael256_key_size> key,
                       Rijndael256Engine engine = Rijndael256Engine::automatic);
  ~Rijndael256();
  Rijndael256(const Rijndael256&) = default;
  Rijndael256& operator=(const Rijndael256&) = default;

  // The engine actually in use (never `automatic`).
  Rijndael256Engine engine() const { return engine_; }

  // One 32-byte block; `in` and `out` may be the same buffer.
  void encrypt_block(const std::uint8_t* in, std::uint8_t* out) const;
  void decrypt_block(const std::uint8_t* in, std::uint8_t* out) const;

  // Cipher-block chaining over whole blocks, in place. `data.size()` must be a multiple of
  // the block size (anything else is a programming error and throws std::invalid_argument).
  void cbc_encrypt(std::span<std::uint8_t> data,
                   std::span<const std::uint8_t, rijndael256_block_size> iv) const;
  void cbc_decrypt(std::span<std::uint8_t> data,
                   std::span<const std::uint8_t, rijndael256_block_size> iv) const;

 private:
  // Round keys as little-endian column words (byte 0 of a column in the low bits), so the
  // array's bytes are the round keys in the cipher's byte order on x86.
  alignas(16) std::array<std::uint32_t, round_key_words> encrypt_keys_{};
  // Round keys of the equivalent inverse cipher (reverse order, InvMixColumns applied).
  alignas(16) std::array<std::uint32_t, round_key_words> decrypt_keys_{};
  Rijndael256Engine engine_ = Rijndael256Engine::portable;
};

}  // namespace offroad
