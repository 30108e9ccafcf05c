#pragma once
// Cryptographically strong random bytes from the operating system's generator (via OpenSSL).
#include <cstdint>
#include <span>

namespace offroad {

// Fills `out`. Throws std::runtime_error when no strong randomness is available; never
// falls back to a weak generator.
void secure_random_bytes(std::span<std::uint8_t> out);

}  // namespace offroad
