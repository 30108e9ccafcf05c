// The AES-NI engine of Rijndael256.
//
// The AES round instructions work on a 128-bit state of four columns. The columnwise steps
// of a round (SubBytes, MixColumns, AddRoundKey) are the same for any block size, so a
// 256-bit state can run as two 128-bit halves (columns 0-3 and 4-7). Only ShiftRows
// differs: Rijndael-256 shifts rows by 1, 3 and 4 of eight columns, the instruction shifts
// them by 1, 2 and 3 of four. Before each round we therefore permute the bytes so that the
// instruction's own ShiftRows lands every byte where Rijndael-256 wants it. The permutation
// turns out to be one blend between the halves followed by the same in-half shuffle for
// both halves (the published technique for this cipher); it is derived below from the
// shift offsets and checked at compile time.
#include "platform/crypto/rijndael256_aes_ni.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define OFFROAD_HAVE_AES_NI 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define OFFROAD_HAVE_AES_NI 0
#endif

namespace offroad::rijndael256_detail {

#if OFFROAD_HAVE_AES_NI
namespace {

#define OFFROAD_AES_NI_TARGET __attribute__((target("aes,sse4.1,ssse3")))

constexpr int rounds = 14;

// Where byte `position` (row + 4 * column) of each half must come from so that the
// instruction's 4-column ShiftRows (or InvShiftRows) yields the 8-column one.
struct HalfPermutation {
  std::array<std::uint8_t, 16> take_other_half{};  // 0x80: the low half takes the high half's byte
  std::array<std::uint8_t, 16> shuffle{};          // in-half byte positions after the blend
  bool valid = true;
};

constexpr HalfPermutation make_permutation(bool inverse) {
  constexpr int wide_shift[4] = {0, 1, 3, 4};
  HalfPermutation result;
  int source_half[2][16] = {};
  int source_position[2][16] = {};
  for (int half = 0; half < 2; ++half) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        // The byte the instruction will move into (row, column) ...
        int narrow_column = inverse ? (column + row) % 4 : (column - row + 4) % 4;
        // ... must be the one Rijndael-256 moves there.
        int wide_column = inverse ? (4 * half + narrow_column - wide_shift[row] + 8) % 8
                                  : (4 * half + narrow_column + wide_shift[row]) % 8;
        int source = row + 4 * wide_column;
        source_half[half][row + 4 * column] = source / 16;
        source_position[half][row + 4 * column] = source % 16;
      }
    }
  }
  // One blend mask and one shuffle must serve both halves: the low half takes from position
  // p the byte the high half leaves, and both read the blended halves in the same order.
  int taken_from[16];
  for (int& t : taken_from) t = -1;
  for (int i = 0; i < 16; ++i) {
    int p = source_position[0][i];
    if (taken_from[p] != -1 || source_position[1][i] != p ||
        source_half[1][i] == source_half[0][i]) {
      result.valid = false;
    }
    taken_from[p] = source_half[0][i];
    result.shuffle[i] = static_cast<std::uint8_t>(p);
  }
  for (int p = 0; p < 16; ++p) {
    result.take_other_half[p] = taken_from[p] == 1 ? 0x80 : 0x00;
  }
  return result;
}

constexpr HalfPermutation encrypt_permutation = make_permutation(false);
constexpr HalfPermutation decrypt_permutation = make_permutation(true);
static_assert(encrypt_permutation.valid && decrypt_permutation.valid);

struct Masks {
  __m128i blend;
  __m128i shuffle;
};

OFFROAD_AES_NI_TARGET inline Masks load_masks(const HalfPermutation& permutation) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(permutation.take_other_half.data())),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(permutation.shuffle.data()))};
}

OFFROAD_AES_NI_TARGET inline __m128i load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

OFFROAD_AES_NI_TARGET inline void store(void* p, __m128i v) {
  _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// Runs the whole cipher on `count` independent blocks at once (lo/hi halves), so the
// instruction latencies of one block overlap with the others.
template <int count, bool decrypting>
OFFROAD_AES_NI_TARGET inline void run_blocks(const std::uint32_t* round_keys, __m128i* lo,
                                             __m128i* hi, Masks masks) {
  const auto* keys = reinterpret_cast<const std::uint8_t*>(round_keys);
  __m128i k_lo = load(keys);
  __m128i k_hi = load(keys + 16);
  for (int b = 0; b < count; ++b) {
    lo[b] = _mm_xor_si128(lo[b], k_lo);
    hi[b] = _mm_xor_si128(hi[b], k_hi);
  }
  for (int round = 1; round <= rounds; ++round) {
    k_lo = load(keys + 32 * round);
    k_hi = load(keys + 32 * round + 16);
    for (int b = 0; b < count; ++b) {
      __m128i a = _mm_shuffle_epi8(_mm_blendv_epi8(lo[b], hi[b], masks.blend), masks.shuffle);
      __m128i c = _mm_shuffle_epi8(_mm_blendv_epi8(hi[b], lo[b], masks.blend), masks.shuffle);
      if (round < rounds) {
        lo[b] = decrypting ? _mm_aesdec_si128(a, k_lo) : _mm_aesenc_si128(a, k_lo);
        hi[b] = decrypting ? _mm_aesdec_si128(c, k_hi) : _mm_aesenc_si128(c, k_hi);
      } else {
        lo[b] = decrypting ? _mm_aesdeclast_si128(a, k_lo) : _mm_aesenclast_si128(a, k_lo);
        hi[b] = decrypting ? _mm_aesdeclast_si128(c, k_hi) : _mm_aesenclast_si128(c, k_hi);
      }
    }
  }
}

template <int count>
OFFROAD_AES_NI_TARGET inline void cbc_decrypt_group(const std::uint32_t* keys, std::uint8_t* data,
                                                    __m128i& chain_lo, __m128i& chain_hi,
                                                    Masks masks) {
  __m128i lo[count], hi[count], cipher_lo[count], cipher_hi[count];
  for (int b = 0; b < count; ++b) {
    cipher_lo[b] = lo[b] = load(data + 32 * b);
    cipher_hi[b] = hi[b] = load(data + 32 * b + 16);
  }
  run_blocks<count, true>(keys, lo, hi, masks);
  for (int b = 0; b < count; ++b) {
    store(data + 32 * b, _mm_xor_si128(lo[b], b == 0 ? chain_lo : cipher_lo[b - 1]));
    store(data + 32 * b + 16, _mm_xor_si128(hi[b], b == 0 ? chain_hi : cipher_hi[b - 1]));
  }
  chain_lo = cipher_lo[count - 1];
  chain_hi = cipher_hi[count - 1];
}

}  // namespace

bool aes_ni_supported() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  constexpr unsigned ssse3 = 1u << 9, sse41 = 1u << 19, aes = 1u << 25;
  return (ecx & (ssse3 | sse41 | aes)) == (ssse3 | sse41 | aes);
}

OFFROAD_AES_NI_TARGET void aes_ni_encrypt_block(const std::uint32_t* encrypt_keys,
                                                const std::uint8_t* in, std::uint8_t* out) {
  __m128i lo = load(in), hi = load(in + 16);
  run_blocks<1, false>(encrypt_keys, &lo, &hi, load_masks(encrypt_permutation));
  store(out, lo);
  store(out + 16, hi);
}

OFFROAD_AES_NI_TARGET void aes_ni_decrypt_block(const std::uint32_t* decrypt_keys,
                                                const std::uint8_t* in, std::uint8_t* out) {
  __m128i lo = load(in), hi = load(in + 16);
  run_blocks<1, true>(decrypt_keys, &lo, &hi, load_masks(decrypt_permutation));
  store(out, lo);
  store(out + 16, hi);
}

OFFROAD_AES_NI_TARGET void aes_ni_cbc_encrypt(const std::uint32_t* encrypt_keys, std::uint8_t* data,
                                              std::size_t blocks, const std::uint8_t* iv) {
  Masks masks = load_masks(encrypt_permutation);
  __m128i chain_lo = load(iv), chain_hi = load(iv + 16);
  for (std::size_t b = 0; b < blocks; ++b, data += 32) {
    __m128i lo = _mm_xor_si128(load(data), chain_lo);
    __m128i hi = _mm_xor_si128(load(data + 16), chain_hi);
    run_blocks<1, false>(encrypt_keys, &lo, &hi, masks);
    store(data, lo);
    store(data + 16, hi);
    chain_lo = lo;
    chain_hi = hi;
  }
}

OFFROAD_AES_NI_TARGET void aes_ni_cbc_decrypt(const std::uint32_t* decrypt_keys, std::uint8_t* data,
                                              std::size_t blocks, const std::uint8_t* iv) {
  // CBC decryption has no chain between block decipherings, so four run side by side.
  Masks masks = load_masks(decrypt_permutation);
  __m128i chain_lo = load(iv), chain_hi = load(iv + 16);
  std::size_t b = 0;
  for (; b + 4 <= blocks; b += 4) {
    cbc_decrypt_group<4>(decrypt_keys, data + 32 * b, chain_lo, chain_hi, masks);
  }
  for (; b < blocks; ++b) {
    cbc_decrypt_group<1>(decrypt_keys, data + 32 * b, chain_lo, chain_hi, masks);
  }
}

#else  // no x86: the portable engine serves every call

bool aes_ni_supported() { return false; }
void aes_ni_encrypt_block(const std::uint32_t*, const std::uint8_t*, std::uint8_t*) {}
void aes_ni_decrypt_block(const std::uint32_t*, const std::uint8_t*, std::uint8_t*) {}
void aes_ni_cbc_encrypt(const std::uint32_t*, std::uint8_t*, std::size_t, const std::uint8_t*) {}
void aes_ni_cbc_decrypt(const std::uint32_t*, std::uint8_t*, std::size_t, const std::uint8_t*) {}

#endif

}  // namespace offroad::rijndael256_detail
