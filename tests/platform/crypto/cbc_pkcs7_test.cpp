/*
 * Checks CBC with PKCS#7 padding on 32-byte Rijndael blocks, using libmcrypt as an independent
 * reference. The first test pads by hand, enciphers with mcrypt_cbc and expects the same bytes,
 * then deciphers them. The second feeds wrong lengths and hand-made last blocks to the decryption,
 * which must answer with an empty optional.
 */
#include "platform/crypto/cbc_pkcs7.h"

#include <gtest/gtest.h>

#include "crypto_test_support.h"

namespace offroad {
namespace {

using test::seeded_bytes;

struct Fixture {
  // Must stay above cipher: members are initialised in declaration order, and cipher reads these
  // bytes.
  std::vector<std::uint8_t> key = seeded_bytes(32, 11);
  std::vector<std::uint8_t> iv_bytes = seeded_bytes(32, 12);
  Rijndael256 cipher{std::span<const std::uint8_t, 32>(key.data(), 32)};
  Rijndael256Iv iv() const { return Rijndael256Iv(iv_bytes.data(), 32); }
};

TEST(CbcPkcs7, RoundTripsEveryPadLengthAndMatchesLibmcryptWithManualPadding) {
  Fixture f;
  // Passes the block edges at 32 and 64 and meets every pad length from 1 to 32.
  for (std::size_t size = 0; size <= 70; ++size) {
    SCOPED_TRACE(size);
    auto plain = seeded_bytes(size, 40 + static_cast<unsigned>(size));
    auto cipher_text = encrypt_cbc_pkcs7(f.cipher, f.iv(), plain);
    // 1 to 32 bytes of padding: a whole block when the text already fills its blocks.
    EXPECT_EQ(cipher_text.size(), (size / 32 + 1) * 32);

    auto oracle = plain;
    // A size of 40 gets 24 bytes of value 24; a size of 64 gets a whole block of 32.
    std::size_t pad = 32 - size % 32;
    oracle.insert(oracle.end(), pad, static_cast<std::uint8_t>(pad));
    test::mcrypt_cbc(true, f.key, f.iv_bytes, oracle);
    EXPECT_EQ(cipher_text, oracle);

    auto back = decrypt_cbc_pkcs7(f.cipher, f.iv(), cipher_text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, plain);
  }
}

TEST(CbcPkcs7, RejectsBadLengthsAndBadPadding) {
  Fixture f;
  EXPECT_FALSE(decrypt_cbc_pkcs7(f.cipher, f.iv(), {}).has_value());
  EXPECT_FALSE(decrypt_cbc_pkcs7(f.cipher, f.iv(), std::vector<std::uint8_t>(31)).has_value());
  EXPECT_FALSE(decrypt_cbc_pkcs7(f.cipher, f.iv(), std::vector<std::uint8_t>(65)).has_value());

  // Encipher hand-made last blocks (no padding added by us) and check each is refused.
  auto with_last_block = [&](std::vector<std::uint8_t> block) {
    // Enciphers the by-value copy in place.
    f.cipher.cbc_encrypt(block, f.iv());
    return decrypt_cbc_pkcs7(f.cipher, f.iv(), block);
  };
  std::vector<std::uint8_t> zero_pad(32, 'a');
  zero_pad[31] = 0;
  EXPECT_FALSE(with_last_block(zero_pad).has_value());
  std::vector<std::uint8_t> too_long(32, 33);
  EXPECT_FALSE(with_last_block(too_long).has_value());
  std::vector<std::uint8_t> uneven(32, 'a');
  uneven[31] = 3;
  uneven[30] = 3;
  // The last byte claims three pad bytes, but the third from the end is 2, so checking the last
  // byte alone would miss it.
  uneven[29] = 2;
  EXPECT_FALSE(with_last_block(uneven).has_value());
  // Nothing but padding is valid and gives an empty text, which is not the same as a refusal.
  std::vector<std::uint8_t> full(32, 32);
  auto empty_plain = with_last_block(full);
  ASSERT_TRUE(empty_plain.has_value());
  EXPECT_TRUE(empty_plain->empty());

  // A different key nearly always breaks the padding.
  auto other_key = seeded_bytes(32, 99);
  Rijndael256 wrong(std::span<const std::uint8_t, 32>(other_key.data(), 32));
  auto cipher_text = encrypt_cbc_pkcs7(f.cipher, f.iv(), seeded_bytes(100, 5));
  EXPECT_FALSE(decrypt_cbc_pkcs7(wrong, f.iv(), cipher_text).has_value());
}

}  // namespace
}  // namespace offroad
