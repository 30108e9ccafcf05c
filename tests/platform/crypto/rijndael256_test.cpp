/*
 * Runs the 256-bit-block cipher on each engine the machine offers and compares it with a published
 * vector, with libmcrypt and with its own inverse. The engine list starts with the portable one
 * and gains AES-NI when the CPU has it, so on other machines the same tests still run through the
 * portable code. Keys, IVs and data are fixed or come from fixed seeds, which makes a failure
 * repeatable.
 */
#include "platform/crypto/rijndael256.h"

#include <gtest/gtest.h>

#include "crypto_test_support.h"

namespace offroad {
namespace {

using test::from_hex;
using test::seeded_bytes;
using test::to_hex;

std::vector<Rijndael256Engine> engines_here() {
  std::vector<Rijndael256Engine> engines{Rijndael256Engine::portable};
  if (rijndael256_aes_ni_available()) engines.push_back(Rijndael256Engine::aes_ni);
  return engines;
}

std::span<const std::uint8_t, 32> key_span(const std::vector<std::uint8_t>& key) {
  // The span's length is fixed by its type, so the vector must hold at least 32 bytes and must
  // outlive the span.
  return std::span<const std::uint8_t, 32>(key.data(), 32);
}

// Brian Gladman's published vector for a 256-bit block with a 256-bit key.
TEST(Rijndael256, KnownAnswerBlockOnEveryEngine) {
  auto key = from_hex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
  auto plain = from_hex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
  const std::string expected = "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a";
  for (auto engine : engines_here()) {
    Rijndael256 cipher(key_span(key), engine);
    // Stops here if the constructor fell back to another engine, as the checks below could then
    // pass without testing the wanted one.
    ASSERT_EQ(cipher.engine(), engine);
    std::vector<std::uint8_t> block(32);
    cipher.encrypt_block(plain.data(), block.data());
    EXPECT_EQ(to_hex(block), expected);
    cipher.decrypt_block(block.data(), block.data());  // in place
    EXPECT_EQ(block, plain);
  }
}

TEST(Rijndael256, AutomaticPicksTheCpuInstructionsWhenPresent) {
  auto key = seeded_bytes(32, 1);
  Rijndael256 cipher(key_span(key));
  EXPECT_EQ(cipher.engine(), rijndael256_aes_ni_available() ? Rijndael256Engine::aes_ni
                                                            : Rijndael256Engine::portable);
}

// libmcrypt's independent rijndael-256 agrees on CBC over lengths that cover the AES-NI
// engine's groups of four blocks and the blocks left over.
TEST(Rijndael256, CbcMatchesLibmcryptOnEveryEngine) {
  for (std::size_t blocks : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 33u}) {
    // The offsets keep the seeds apart: with at most 33 blocks they lie in 101-133, 201-233 and
    // 301-333, so key, IV and plaintext never share one.
    auto key = seeded_bytes(32, 100 + blocks);
    auto iv = seeded_bytes(32, 200 + blocks);
    auto plain = seeded_bytes(32 * blocks, 300 + blocks);
    auto oracle = plain;
    test::mcrypt_cbc(true, key, iv, oracle);
    for (auto engine : engines_here()) {
      SCOPED_TRACE(testing::Message() << blocks << " blocks, engine " << static_cast<int>(engine));
      Rijndael256 cipher(key_span(key), engine);
      auto data = plain;
      cipher.cbc_encrypt(data, std::span<const std::uint8_t, 32>(iv.data(), 32));
      EXPECT_EQ(data, oracle);
      cipher.cbc_decrypt(data, std::span<const std::uint8_t, 32>(iv.data(), 32));
      EXPECT_EQ(data, plain);
    }
    // And the oracle deciphers what we enciphered.
    test::mcrypt_cbc(false, key, iv, oracle);
    EXPECT_EQ(oracle, plain);
  }
}

TEST(Rijndael256, CbcRejectsPartialBlocks) {
  auto key = seeded_bytes(32, 7);
  auto iv = seeded_bytes(32, 8);
  Rijndael256 cipher(key_span(key));
  // One byte more than a whole 32-byte block.
  std::vector<std::uint8_t> data(33);
  EXPECT_THROW(cipher.cbc_decrypt(data, std::span<const std::uint8_t, 32>(iv.data(), 32)),
               std::invalid_argument);
}

}  // namespace
}  // namespace offroad
