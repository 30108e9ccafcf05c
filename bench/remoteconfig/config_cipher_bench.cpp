// How long the configuration cipher takes: a whole 4 KB document (key derivation once,
// then the blocks), and Rijndael-256 CBC decryption throughput of each engine beside
// libmcrypt's rijndael-256 on the same data.
#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "platform/crypto/crypto.h"
#include "remoteconfig/string_cipher.h"

namespace {

using namespace offroad;

// The seed is fixed per caller, so each run works on the same bytes. The cast keeps the low 8 bits
// of every 32-bit draw.
std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

std::string four_kilobyte_document() {
  std::string xml = "<Config>";
  // The bound leaves room for the last record and the closing tag. A record is 92 bytes, so the
  // 8-byte opening tag and 44 records make 4056, and the closing tag brings the document to 4065
  // bytes, just under 4 KB.
  while (xml.size() < 4096 - 64) {
    xml += "<ADDIDs PakgeA=\"https://cdn.example/icons/com.studio.game.png\" FPS_AdOrder=\"6,16,22,26,30\"/>";
  }
  xml += "</Config>";
  return xml;
}

void BM_DecryptDocument4KB(benchmark::State& state) {
  const std::string plain = four_kilobyte_document();
  // Enciphered once outside the loop, so that only Decrypt is timed.
  const std::string document = StringCipher::Encrypt(plain, "Tkvpa7ubwnz3c41");
  for (auto _ : state) {
    std::string text = StringCipher::Decrypt(document, "Tkvpa7ubwnz3c41");
    if (text.size() != plain.size()) state.SkipWithError("document did not decipher");
    benchmark::DoNotOptimize(text);
  }
  // Throughput counts the size of the enciphered document, not of the text recovered from it.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_DecryptDocument4KB)->Unit(benchmark::kMicrosecond);

// The key derivation alone: what a document costs before its first block.
void BM_KeyDerivation1000Iterations(benchmark::State& state) {
  // SHA-1 yields 20 bytes at a time, so a 32-byte key takes two PBKDF2 blocks, which is 2 x 1000
  // iterations of HMAC.
  auto salt = random_bytes(32, 1);
  for (auto _ : state) benchmark::DoNotOptimize(pbkdf2_hmac_sha1("Tkvpa7ubwnz3c41", salt, 1000, 32));
}
BENCHMARK(BM_KeyDerivation1000Iterations)->Unit(benchmark::kMicrosecond);

// 8192 blocks of 32 bytes. It has to stay a multiple of 32, because these CBC calls add no
// padding.
constexpr std::size_t throughput_bytes = 256 * 1024;

void BM_Rijndael256CbcDecrypt(benchmark::State& state, Rijndael256Engine engine) {
  // This has to come before the cipher is built, since the aes_ni engine needs instructions the
  // CPU may lack.
  if (engine == Rijndael256Engine::aes_ni && !rijndael256_aes_ni_available()) {
    state.SkipWithError("this CPU has no AES instructions");
    return;
  }
  auto key = random_bytes(32, 2);
  auto iv = random_bytes(32, 3);
  auto data = random_bytes(throughput_bytes, 4);
  Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32), engine);
  for (auto _ : state) {
    // The data is deciphered in place, so each pass works on the previous pass's output. Only the
    // amount of data matters here, not what it says.
    cipher.cbc_decrypt(data, std::span<const std::uint8_t, 32>(iv.data(), 32));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK_CAPTURE(BM_Rijndael256CbcDecrypt, portable, Rijndael256Engine::portable);
BENCHMARK_CAPTURE(BM_Rijndael256CbcDecrypt, aes_ni, Rijndael256Engine::aes_ni);

// Measured apart from decryption because CBC encryption needs the previous ciphertext block before
// it can start the next, while decryption has all of them at hand and can work on several blocks
// at once.
void BM_Rijndael256CbcEncrypt(benchmark::State& state, Rijndael256Engine engine) {
  if (engine == Rijndael256Engine::aes_ni && !rijndael256_aes_ni_available()) {
    state.SkipWithError("this CPU has no AES instructions");
    return;
  }
  auto key = random_bytes(32, 2);
  auto iv = random_bytes(32, 3);
  auto data = random_bytes(throughput_bytes, 4);
  Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32), engine);
  for (auto _ : state) {
    cipher.cbc_encrypt(data, std::span<const std::uint8_t, 32>(iv.data(), 32));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK_CAPTURE(BM_Rijndael256CbcEncrypt, portable, Rijndael256Engine::portable);
BENCHMARK_CAPTURE(BM_Rijndael256CbcEncrypt, aes_ni, Rijndael256Engine::aes_ni);

// The reference: libmcrypt's rijndael-256 in CBC mode on the same amount of data.
void BM_LibmcryptRijndael256CbcDecrypt(benchmark::State& state) {
  auto key = random_bytes(32, 2);
  auto iv = random_bytes(32, 3);
  auto data = random_bytes(throughput_bytes, 4);
  // The casts are there because libmcrypt's C interface takes non-const strings. The null
  // directories select its default module locations.
  MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  if (module == MCRYPT_FAILED) {
    state.SkipWithError("libmcrypt has no rijndael-256");
    return;
  }
  // Key and IV are set once, so the chaining state runs on from one call to the next, while the
  // benchmarks above pass the IV on each pass. The work per block is the same.
  mcrypt_generic_init(module, key.data(), 32, iv.data());
  for (auto _ : state) {
    mdecrypt_generic(module, data.data(), static_cast<int>(data.size()));
    benchmark::ClobberMemory();
  }
  // Deinitialising needs the module still open, so it comes before the close.
  mcrypt_generic_deinit(module);
  mcrypt_module_close(module);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_LibmcryptRijndael256CbcDecrypt);

}  // namespace
