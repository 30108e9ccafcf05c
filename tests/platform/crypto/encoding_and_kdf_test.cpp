/*
 * Checks base64 text, PBKDF2 key derivation and random bytes against fixed vectors, round trips
 * and inputs that must be refused. Malformed base64 comes back as an empty optional, while a zero
 * iteration count throws, so the two are tested differently. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include "crypto_test_support.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/key_derivation.h"
#include "platform/crypto/secure_random.h"

namespace offroad {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Base64, Rfc4648Vectors) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},         {"f", "Zg=="},     {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : vectors) {
    EXPECT_EQ(base64_encode(bytes_of(plain)), encoded);
    auto decoded = base64_decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(*decoded, bytes_of(plain));
  }
  auto all = test::seeded_bytes(1000, 3);
  EXPECT_EQ(base64_decode(base64_encode(all)), all);
  // The text holds the values 62, 63, 62, 63, whose 24 bits regroup as 0xfb, 0xff, 0xbf; this
  // covers the last two letters of the alphabet.
  auto high = base64_decode("+/+/");
  ASSERT_TRUE(high.has_value());
  EXPECT_EQ(*high, (std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}));
}

TEST(Base64, StrictDecodingRefusesMalformedText) {
  // "Zh==" has the right length and padding, but h is 33 (100001) and its low four bits belong to
  // no byte; they must be zero, as in "Zg==".
  for (std::string_view bad : {"Zg", "Zg=", "Zm9", "Z===", "Zg==Zg==", "Zm9v=", "Zm9v====",
                               "Zh==", "Zm9=", "Zm-v", "Zm_v", "Zm9v\n", " Zm9v", "Zm\09v",
                               "Zm9v\xc3\xa9", "=Zm9"}) {
    EXPECT_FALSE(base64_decode(bad).has_value()) << testing::PrintToString(std::string(bad));
  }
}

TEST(Base64, WhitespaceCanBeSkippedOnRequest) {
  auto decoded = base64_decode(" Zm9v\r\nYmFy\t\n", Base64Whitespace::ignore);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, bytes_of("foobar"));
  // Without the newline seven characters remain, which is no whole number of groups of four.
  EXPECT_FALSE(base64_decode("Zm9v\nYm=", Base64Whitespace::ignore).has_value());
  EXPECT_FALSE(base64_decode("Zm9v\x0bYmFy", Base64Whitespace::ignore).has_value());
}

// RFC 6070 vectors for PBKDF2-HMAC-SHA1.
TEST(Pbkdf2HmacSha1, Rfc6070Vectors) {
  struct Case {
    std::string_view password, salt;
    int iterations;
    std::size_t length;
    std::string_view expected;
  };
  // The 25-byte case needs a second 20-byte SHA-1 block, cut to five bytes. The case with embedded
  // zero bytes gives explicit lengths, since a plain literal would end at the first zero.
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, 16,
       "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    auto salt = bytes_of(c.salt);
    EXPECT_EQ(test::to_hex(pbkdf2_hmac_sha1(c.password, salt, c.iterations, c.length)), c.expected);
  }
  EXPECT_EQ(pbkdf2_hmac_sha1("", bytes_of("salt"), 1, 32).size(), 32u);
  EXPECT_THROW(pbkdf2_hmac_sha1("p", bytes_of("s"), 0, 32), std::invalid_argument);
}

TEST(SecureRandom, FillsAndDiffers) {
  std::vector<std::uint8_t> a(32), b(32);
  secure_random_bytes(a);
  secure_random_bytes(b);
  EXPECT_NE(a, b);
  EXPECT_NE(a, std::vector<std::uint8_t>(32));
}

}  // namespace
}  // namespace offroad
