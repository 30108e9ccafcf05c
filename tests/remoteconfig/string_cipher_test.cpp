#include "remoteconfig/string_cipher.h"

#include <mcrypt.h>
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include "platform/crypto/base64.h"

namespace offroad {
namespace {

// Builds a document the way the format describes, from independent parts only: OpenSSL's
// PBKDF2 and Base64, libmcrypt's rijndael-256, and PKCS#7 padding done here.
std::string independent_document(const std::string& text, const std::string& pass, std::uint8_t salt_byte,
                                  std::uint8_t iv_byte) {
  std::vector<unsigned char> salt(32, salt_byte), iv(32, iv_byte), key(32);
  PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), salt.data(), 32, 1000, EVP_sha1(), 32, key.data());
  std::vector<unsigned char> data(text.begin(), text.end());
  std::size_t pad = 32 - data.size() % 32;
  data.insert(data.end(), pad, static_cast<unsigned char>(pad));
  MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  mcrypt_generic_init(module, key.data(), 32, iv.data());
  mcrypt_generic(module, data.data(), static_cast<int>(data.size()));
  mcrypt_generic_deinit(module);
  mcrypt_module_close(module);

  std::vector<unsigned char> all = salt;
  all.insert(all.end(), iv.begin(), iv.end());
  all.insert(all.end(), data.begin(), data.end());
  std::string encoded(4 * ((all.size() + 2) / 3) + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), all.data(), static_cast<int>(all.size()));
  encoded.resize(static_cast<std::size_t>(length));
  return encoded;
}

TEST(StringCipher, ConstantsOfTheFormat) {
  EXPECT_EQ(StringCipher::Keysize, 256);
  EXPECT_EQ(StringCipher::DerivationIterations, 1000);
  auto a = StringCipher::Generate256BitsOfRandomEntropy();
  auto b = StringCipher::Generate256BitsOfRandomEntropy();
  EXPECT_NE(a, b);
}

TEST(StringCipher, DecryptsADocumentMadeIndependently) {
  const std::string text = "<Config><ADDIDs GO_UR=\"https://x.example/g\" PakgeA=\"\xC3\xA9/a.b.png\"/></Config>";
  std::string document = independent_document(text, "Tkvpa7ubwnz3c41", 0x11, 0x22);
  EXPECT_EQ(StringCipher::Decrypt(document, "Tkvpa7ubwnz3c41"), text);
  EXPECT_EQ(StringCipher::Decrypt(document, "Tkvpa7ubwnz3c42"), "");
}

TEST(StringCipher, RoundTripsAndNeverRepeatsItself) {
  for (const std::string& text : {std::string(), std::string("x"), std::string(31, 'a'), std::string(32, 'b'),
                                  std::string("Grüße, 東京 🚙"), std::string(4096, 'z')}) {
    std::string first = StringCipher::Encrypt(text, "pass phrase");
    std::string second = StringCipher::Encrypt(text, "pass phrase");
    EXPECT_NE(first, second);  // fresh salt and iv each time
    if (!text.empty()) {
      EXPECT_EQ(StringCipher::Decrypt(first, "pass phrase"), text);
      EXPECT_EQ(StringCipher::Decrypt(second, "pass phrase"), text);
    }
    // salt + iv + whole padded blocks, in padded Base64
    auto raw = base64_decode(first);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->size(), 64 + (text.size() / 32 + 1) * 32);
  }
  // An empty text enciphers to a valid document, but "" is also the failure value.
  EXPECT_EQ(StringCipher::Decrypt(StringCipher::Encrypt("", "p"), "p"), "");
}

TEST(StringCipher, EveryFailureGivesEmptyText) {
  // A fixed salt and iv, so the wrong-key cases below are the same every run (a random
  // salt would let one run in 256 or so pass the padding check with a wrong key).
  const std::string good = independent_document("<Config/>", "right", 0x5a, 0xa5);
  ASSERT_EQ(StringCipher::Decrypt(good, "right"), "<Config/>");
  auto raw = *base64_decode(good);
  auto encode = [](std::vector<std::uint8_t> bytes) { return base64_encode(bytes); };
  std::vector<std::uint8_t> tampered = raw;
  tampered[63] ^= 0x01;  // the iv's last byte: the pad length seen becomes 22 instead of 23
  std::vector<std::uint8_t> partial_block(raw.begin(), raw.end() - 1);

  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"not Base64", "this is not base64!"},
      {"Base64 with a bad character", good.substr(0, 40) + "*" + good.substr(41)},
      {"truncated Base64", good.substr(0, good.size() - 1)},
      {"fewer than 64 bytes", encode(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 63))},
      {"exactly salt and iv", encode(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 64))},
      {"not whole blocks", encode(partial_block)},
      {"damaged last block", encode(tampered)},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StringCipher::Decrypt(c.text, "right"), "") << c.what;
  EXPECT_EQ(StringCipher::Decrypt(good, "wrong"), "");
  EXPECT_EQ(StringCipher::Decrypt(good, ""), "");
}

TEST(StringCipher, ReadsWrappedDocumentsWithAFinalNewline) {
  std::string document = StringCipher::Encrypt("<Config/>", "p");
  std::string wrapped;
  for (std::size_t i = 0; i < document.size(); i += 76) wrapped += document.substr(i, 76) + "\r\n";
  EXPECT_EQ(StringCipher::Decrypt(wrapped, "p"), "<Config/>");
}

TEST(StringCipher, InvalidUtf8BecomesReplacementCharacters) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xF0\x9F\x9A\x99", "\xF0\x9F\x9A\x99"},
      {"a\xFFz", "a\xEF\xBF\xBDz"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},       // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xE2\x82", "\xEF\xBF\xBD"},                    // cut short at the end
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
  };
  for (auto [in, out] : cases) EXPECT_EQ(to_valid_utf8(in), out) << testing::PrintToString(std::string(in));
  std::string text = "ok \xFF";
  EXPECT_EQ(StringCipher::Decrypt(StringCipher::Encrypt(text, "p"), "p"), "ok \xEF\xBF\xBD");
}

}  // namespace
}  // namespace offroad
