/*
 * Fills the caller's buffer through OpenSSL piece by piece and throws at the first piece that
 * fails.
 */
#include "platform/crypto/secure_random.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <openssl/rand.h>

namespace offroad {

void secure_random_bytes(std::span<std::uint8_t> out) {
  while (!out.empty()) {
    // RAND_bytes takes its length as an int, so a larger buffer needs several calls.
    std::size_t chunk = std::min<std::size_t>(out.size(), INT_MAX);
    if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) {
      throw std::runtime_error("secure_random_bytes: no strong random source");
    }
    out = out.subspan(chunk);
  }
}

}  // namespace offroad
