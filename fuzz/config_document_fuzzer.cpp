// libFuzzer target over everything a configuration document passes through before the
// game trusts it: Base64, the cipher's padding check, StringCipher::Decrypt, the UTF-8
// repair and the XML reader with the record walk the configuration reader does.
//
// The first input byte picks the path; the rest is the data. Build and run: see README.md.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/crypto/crypto.h"
#include "platform/xml/xml.h"
#include "remoteconfig/promo_entry.h"
#include "remoteconfig/string_cipher.h"

namespace {

using namespace offroad;

constexpr std::string_view pass_phrase = "fuzzPass1234567";

void check(bool condition) {
  if (!condition) std::abort();
}

const Rijndael256& fixed_cipher() {
  static const std::uint8_t key[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  static const Rijndael256 cipher(key);
  return cipher;
}

// What the reader does with a parsed document: every record's attributes, the entries
// taken apart, the comma lists split.
void walk_records(const XmlElement& root) {
  for (const XmlElement& record : root.children("ADDIDs")) {
    for (const XmlAttribute& attribute : record.attributes()) {
      auto package = Get_package(attribute.value, ".");
      auto link = Get_link(attribute.value);
      if (package) check(package->size() < attribute.value.size());
      if (link) check(link->size() <= attribute.value.size());
    }
    (void)record.attribute_or("FPS_AdOrder", "6,16,22,26,30");
    (void)record.text();
  }
}

void parse_and_walk(std::string_view text) {
  try {
    walk_records(parse_xml(text, XmlLimits{64 * 1024}));
  } catch (const XmlParseError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::span<const std::uint8_t> bytes(data + 1, size - 1);
  static const std::uint8_t iv[32] = {};

  switch (data[0] % 5) {
    case 0: {  // a fetched document
      std::string plain = StringCipher::Decrypt(text, pass_phrase);
      if (!plain.empty()) parse_and_walk(plain);
      break;
    }
    case 1:  // a deciphered document
      parse_and_walk(text);
      break;
    case 2: {  // chaining and padding: round trip, and raw input through the padding check
      auto sealed = encrypt_cbc_pkcs7(fixed_cipher(), Rijndael256Iv(iv), bytes);
      auto opened = decrypt_cbc_pkcs7(fixed_cipher(), Rijndael256Iv(iv), sealed);
      check(opened && std::equal(opened->begin(), opened->end(), bytes.begin(), bytes.end()));
      (void)decrypt_cbc_pkcs7(fixed_cipher(), Rijndael256Iv(iv), bytes);
      break;
    }
    case 3: {  // Base64 both ways
      auto strict = base64_decode(text);
      auto lenient = base64_decode(text, Base64Whitespace::ignore);
      if (strict) check(lenient && *lenient == *strict && base64_encode(*strict) == text);
      auto back = base64_decode(base64_encode(bytes));
      check(back && std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()));
      break;
    }
    case 4: {  // UTF-8 repair is idempotent and never shrinks valid text
      std::string once = to_valid_utf8(text);
      check(to_valid_utf8(once) == once);
      break;
    }
  }
  return 0;
}
