/*
 * Encrypts and decrypts 32-byte blocks, singly or chained in place. The S-boxes and round tables
 * are built at compile time and feed both the key expansion and the portable engine. The
 * constructor expands the key once into two schedules, one for each direction, and settles which
 * engine runs. The block and chaining methods are const: they read that state and hand the
 * matching schedule to the AES-NI or the portable functions. Both engines take the same schedules,
 * so a change to the key layout affects both.
 */
#include "platform/crypto/rijndael256.h"

#include <cstring>
#include <stdexcept>

#include <openssl/crypto.h>

#include "platform/crypto/rijndael256_aes_ni.h"

namespace offroad {
namespace {

// --- Finite-field arithmetic and tables, computed at compile time -----------------------

constexpr std::uint8_t xtime(std::uint8_t x) {
  // Doubles x in GF(2^8). When the top bit is shifted out, 0x1b folds it back in: 0x57 gives 0xae,
  // and 0xae gives 0x47.
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication in which addition is XOR: for b = 3 the result is a ^ xtime(a), so
// 0x57 times 3 is 0x57 ^ 0xae = 0xf9.
constexpr std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = xtime(a);
    b >>= 1;
  }
  return product;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n) {
  return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

struct SBoxes {
  std::array<std::uint8_t, 256> forward{};
  std::array<std::uint8_t, 256> inverse{};
};

constexpr SBoxes make_sboxes() {
  // Powers of the generator 3 walk the whole multiplicative group; the inverse of 3^i is
  // 3^(255-i).
  std::array<std::uint8_t, 256> power{};
  std::array<std::uint8_t, 256> logarithm{};
  std::uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    power[i] = x;
    logarithm[x] = static_cast<std::uint8_t>(i);
    x = gf_mul(x, 3);
  }
  SBoxes boxes;
  for (int value = 0; value < 256; ++value) {
    // Zero has no inverse and maps to itself. The modulo matters for value 1, whose logarithm is
    // 0: index 255 was never filled, so it must wrap to index 0.
    std::uint8_t inverse = value == 0 ? 0 : power[(255 - logarithm[value]) % 255];
    // The affine step of the S-box. For value 0 only the constant remains, giving 0x63, which the
    // assertion below checks.
    std::uint8_t s = static_cast<std::uint8_t>(inverse ^ rotl8(inverse, 1) ^ rotl8(inverse, 2) ^
                                               rotl8(inverse, 3) ^ rotl8(inverse, 4) ^ 0x63);
    boxes.forward[value] = s;
    boxes.inverse[s] = static_cast<std::uint8_t>(value);
  }
  return boxes;
}

constexpr SBoxes sboxes = make_sboxes();
static_assert(sboxes.forward[0x00] == 0x63 && sboxes.forward[0x53] == 0xed);
static_assert(sboxes.inverse[0x63] == 0x00);

constexpr std::uint32_t pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return std::uint32_t{b0} | (std::uint32_t{b1} << 8) | (std::uint32_t{b2} << 16) |
         (std::uint32_t{b3} << 24);
}

// n must be 1 to 31: with 0 the right shift would be by 32 bits, which is undefined. That is why
// make_round_tables handles row 0 separately.
constexpr std::uint32_t rotl32(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Round tables: table[k][x] is the MixColumns (or InvMixColumns) column produced by byte x
// of row k after SubBytes (or InvSubBytes). Column words keep row 0 in the low byte.
struct RoundTables {
  std::array<std::array<std::uint32_t, 256>, 4> encrypt{};
  std::array<std::array<std::uint32_t, 256>, 4> decrypt{};
};

constexpr RoundTables make_round_tables() {
  RoundTables tables;
  for (int x = 0; x < 256; ++x) {
    std::uint8_t s = sboxes.forward[x];
    // One column of the MixColumns matrix, row 0 first. For x = 0, s is 0x63 and the bytes are c6,
    // 63, 63, a5. The other rows use the same bytes rotated by one place per row, as the matrix is
    // circulant.
    std::uint32_t e = pack(gf_mul(s, 2), s, s, gf_mul(s, 3));
    std::uint8_t si = sboxes.inverse[x];
    std::uint32_t d = pack(gf_mul(si, 14), gf_mul(si, 9), gf_mul(si, 13), gf_mul(si, 11));
    for (int row = 0; row < 4; ++row) {
      tables.encrypt[row][x] = row == 0 ? e : rotl32(e, 8 * row);
      tables.decrypt[row][x] = row == 0 ? d : rotl32(d, 8 * row);
    }
  }
  return tables;
}

constexpr RoundTables tables = make_round_tables();

inline std::uint32_t load_le32(const std::uint8_t* p) {
  return pack(p[0], p[1], p[2], p[3]);
}

inline void store_le32(std::uint8_t* p, std::uint32_t w) {
  p[0] = static_cast<std::uint8_t>(w);
  p[1] = static_cast<std::uint8_t>(w >> 8);
  p[2] = static_cast<std::uint8_t>(w >> 16);
  p[3] = static_cast<std::uint8_t>(w >> 24);
}

inline std::uint8_t byte_of(std::uint32_t w, int row) {
  return static_cast<std::uint8_t>(w >> (8 * row));
}

std::uint32_t sub_word(std::uint32_t w) {
  return pack(sboxes.forward[byte_of(w, 0)], sboxes.forward[byte_of(w, 1)],
              sboxes.forward[byte_of(w, 2)], sboxes.forward[byte_of(w, 3)]);
}

// Multiplies one key column by the InvMixColumns matrix. The decrypt tables cannot be indexed
// directly for this, since they also apply the inverse S-box.
std::uint32_t inv_mix_column(std::uint32_t w) {
  std::uint8_t a0 = byte_of(w, 0), a1 = byte_of(w, 1), a2 = byte_of(w, 2), a3 = byte_of(w, 3);
  return pack(gf_mul(a0, 14) ^ gf_mul(a1, 11) ^ gf_mul(a2, 13) ^ gf_mul(a3, 9),
              gf_mul(a0, 9) ^ gf_mul(a1, 14) ^ gf_mul(a2, 11) ^ gf_mul(a3, 13),
              gf_mul(a0, 13) ^ gf_mul(a1, 9) ^ gf_mul(a2, 14) ^ gf_mul(a3, 11),
              gf_mul(a0, 11) ^ gf_mul(a1, 13) ^ gf_mul(a2, 9) ^ gf_mul(a3, 14));
}

// --- The portable engine -----------------------------------------------------------------
// With eight columns, ShiftRows moves rows 1, 2 and 3 left by 1, 3 and 4 columns (not 1, 2
// and 3 as in AES).

// One column of a full round: the bytes of rows 0-3 come from columns c, c+a, c+b, c+d
// (the row shifts), each through its table.
inline std::uint32_t round_column(const std::array<std::array<std::uint32_t, 256>, 4>& t,
                                  std::uint32_t w0, std::uint32_t w1, std::uint32_t w2,
                                  std::uint32_t w3, std::uint32_t key) {
  // Each lookup does the substitution and the column mixing for one byte; XOR adds the four
  // contributions and the round key.
  return t[0][w0 & 0xff] ^ t[1][(w1 >> 8) & 0xff] ^ t[2][(w2 >> 16) & 0xff] ^ t[3][w3 >> 24] ^ key;
}

// The final round has no column mixing, so it uses the plain S-box and needs no round table. It
// takes the box where round_column takes the tables, which lets one macro serve both.
inline std::uint32_t last_column(const std::array<std::uint8_t, 256>& box, std::uint32_t w0,
                                 std::uint32_t w1, std::uint32_t w2, std::uint32_t w3,
                                 std::uint32_t key) {
  return pack(box[w0 & 0xff], box[(w1 >> 8) & 0xff], box[(w2 >> 16) & 0xff], box[w3 >> 24]) ^ key;
}

// Written out column by column so the state stays in registers. Encryption takes row r of
// column c from column c + {0, 1, 3, 4}[r]; decryption from c - {0, 1, 3, 4}[r].
#define OFFROAD_ENCRYPT_ROUND(f, t, in, out, rk)                         \
  out[0] = f(t, in[0], in[1], in[3], in[4], rk[0]);                      \
  out[1] = f(t, in[1], in[2], in[4], in[5], rk[1]);                      \
  out[2] = f(t, in[2], in[3], in[5], in[6], rk[2]);                      \
  out[3] = f(t, in[3], in[4], in[6], in[7], rk[3]);                      \
  out[4] = f(t, in[4], in[5], in[7], in[0], rk[4]);                      \
  out[5] = f(t, in[5], in[6], in[0], in[1], rk[5]);                      \
  out[6] = f(t, in[6], in[7], in[1], in[2], rk[6]);                      \
  out[7] = f(t, in[7], in[0], in[2], in[3], rk[7])

// The row shifts run the other way here: out[0] takes rows 0 to 3 from columns 0, 7, 5 and 4,
// which is 0, -1, -3 and -4 modulo 8.
#define OFFROAD_DECRYPT_ROUND(f, t, in, out, rk)                         \
  out[0] = f(t, in[0], in[7], in[5], in[4], rk[0]);                      \
  out[1] = f(t, in[1], in[0], in[6], in[5], rk[1]);                      \
  out[2] = f(t, in[2], in[1], in[7], in[6], rk[2]);                      \
  out[3] = f(t, in[3], in[2], in[0], in[7], rk[3]);                      \
  out[4] = f(t, in[4], in[3], in[1], in[0], rk[4]);                      \
  out[5] = f(t, in[5], in[4], in[2], in[1], rk[5]);                      \
  out[6] = f(t, in[6], in[5], in[3], in[2], rk[6]);                      \
  out[7] = f(t, in[7], in[6], in[4], in[3], rk[7])

// Reads 120 key words: 8 for the initial XOR and 8 for each of 14 rounds. The input is loaded
// completely before any output is stored, so `in` and `out` may be the same block, as the chaining
// methods require.
void portable_encrypt(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out) {
  const auto& t = tables.encrypt;
  std::uint32_t a[8], b[8];
  for (int c = 0; c < 8; ++c) a[c] = load_le32(in + 4 * c) ^ rk[c];
  // 13 full rounds: six pairs, then one more.
  for (int pair = 0; pair < 6; ++pair) {
    // Each pair goes from a to b and back, so the state is in a again when the loop ends, with rk
    // moved on by 96 words.
    OFFROAD_ENCRYPT_ROUND(round_column, t, a, b, (rk + 8));
    OFFROAD_ENCRYPT_ROUND(round_column, t, b, a, (rk + 16));
    rk += 16;
  }
  OFFROAD_ENCRYPT_ROUND(round_column, t, a, b, (rk + 8));
  // The 14th round uses words 112 to 119 of the schedule and leaves the result in a.
  OFFROAD_ENCRYPT_ROUND(last_column, sboxes.forward, b, a, (rk + 16));
  for (int c = 0; c < 8; ++c) store_le32(out + 4 * c, a[c]);
}

// Has the same shape as encryption because the constructor stores the decryption keys in the order
// they are used here; passing the encryption schedule would give wrong output.
void portable_decrypt(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out) {
  const auto& t = tables.decrypt;
  std::uint32_t a[8], b[8];
  for (int c = 0; c < 8; ++c) a[c] = load_le32(in + 4 * c) ^ rk[c];
  for (int pair = 0; pair < 6; ++pair) {
    OFFROAD_DECRYPT_ROUND(round_column, t, a, b, (rk + 8));
    OFFROAD_DECRYPT_ROUND(round_column, t, b, a, (rk + 16));
    rk += 16;
  }
  OFFROAD_DECRYPT_ROUND(round_column, t, a, b, (rk + 8));
  OFFROAD_DECRYPT_ROUND(last_column, sboxes.inverse, b, a, (rk + 16));
  for (int c = 0; c < 8; ++c) store_le32(out + 4 * c, a[c]);
}

#undef OFFROAD_ENCRYPT_ROUND
#undef OFFROAD_DECRYPT_ROUND

void xor_block(std::uint8_t* target, const std::uint8_t* with) {
  for (std::size_t i = 0; i < rijndael256_block_size; ++i) target[i] ^= with[i];
}

// A size of zero passes, and the portable loops then do nothing.
void require_whole_blocks(std::size_t size) {
  if (size % rijndael256_block_size != 0) {
    throw std::invalid_argument("Rijndael256: data is not a whole number of 32-byte blocks");
  }
}

}  // namespace

bool rijndael256_aes_ni_available() { return rijndael256_detail::aes_ni_supported(); }

Rijndael256::Rijndael256(std::span<const std::uint8_t, rijndael256_key_size> key,
                         Rijndael256Engine engine) {
  // Key expansion with Nk = 8 key words and Nb = 8 block words.
  constexpr int nk = 8;
  auto& w = encrypt_keys_;
  for (int i = 0; i < nk; ++i) w[i] = load_le32(key.data() + 4 * i);
  std::uint8_t round_constant = 0x01;
  for (int i = nk; i < round_key_words; ++i) {
    std::uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      // With row 0 in the low byte, rotating right by 8 turns bytes a0 a1 a2 a3 into a1 a2 a3 a0,
      // and the XOR puts the round constant into row 0.
      temp = sub_word((temp >> 8) | (temp << 24)) ^ round_constant;  // RotWord, SubWord, Rcon
      // The constants run 0x01, 0x02, 0x04 up to 0x80 and go on with 0x1b, so doubling must happen
      // in the field, not by a plain shift.
      round_constant = xtime(round_constant);
    } else if (i % nk == 4) {
      // Keys of more than six words get this extra substitution halfway through each group of
      // eight.
      temp = sub_word(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  // Equivalent inverse cipher: round keys in reverse order, inner ones through InvMixColumns.
  for (int round = 0; round <= rounds; ++round) {
    for (int c = 0; c < 8; ++c) {
      std::uint32_t word = w[8 * (rounds - round) + c];
      // Table rounds apply InvMixColumns before adding the key, so the inner keys need the same
      // transform to cancel correctly. The first and last keys are added with no mixing between
      // them and the data, and stay as they are.
      bool inner = round != 0 && round != rounds;
      decrypt_keys_[8 * round + c] = inner ? inv_mix_column(word) : word;
    }
  }

  bool want_aes_ni = engine != Rijndael256Engine::portable;
  // Asking for AES-NI where the check fails falls back to the portable engine without an error;
  // engine_ records the actual choice.
  engine_ = want_aes_ni && rijndael256_aes_ni_available() ? Rijndael256Engine::aes_ni
                                                            : Rijndael256Engine::portable;
}

// OPENSSL_cleanse is used because a compiler may drop an ordinary memset on memory that is about
// to go away. Both schedules are wiped, as the key can be recovered from either.
Rijndael256::~Rijndael256() {
  OPENSSL_cleanse(encrypt_keys_.data(), sizeof encrypt_keys_);
  OPENSSL_cleanse(decrypt_keys_.data(), sizeof decrypt_keys_);
}

void Rijndael256::encrypt_block(const std::uint8_t* in, std::uint8_t* out) const {
  if (engine_ == Rijndael256Engine::aes_ni) {
    rijndael256_detail::aes_ni_encrypt_block(encrypt_keys_.data(), in, out);
  } else {
    portable_encrypt(encrypt_keys_.data(), in, out);
  }
}

void Rijndael256::decrypt_block(const std::uint8_t* in, std::uint8_t* out) const {
  if (engine_ == Rijndael256Engine::aes_ni) {
    rijndael256_detail::aes_ni_decrypt_block(decrypt_keys_.data(), in, out);
  } else {
    portable_decrypt(decrypt_keys_.data(), in, out);
  }
}

// Throws before touching the data if it is not whole blocks. Each block is mixed with the
// ciphertext before it, so the blocks must be processed in order.
void Rijndael256::cbc_encrypt(std::span<std::uint8_t> data,
                              std::span<const std::uint8_t, rijndael256_block_size> iv) const {
  require_whole_blocks(data.size());
  std::size_t blocks = data.size() / rijndael256_block_size;
  if (engine_ == Rijndael256Engine::aes_ni) {
    rijndael256_detail::aes_ni_cbc_encrypt(encrypt_keys_.data(), data.data(), blocks, iv.data());
    return;
  }
  const std::uint8_t* previous = iv.data();
  for (std::size_t b = 0; b < blocks; ++b) {
    std::uint8_t* block = data.data() + b * rijndael256_block_size;
    xor_block(block, previous);
    portable_encrypt(encrypt_keys_.data(), block, block);
    // A pointer is enough, without a copy, because the ciphertext just written stays in place
    // while the next block uses it.
    previous = block;
  }
}

// Works in place like cbc_encrypt, but the XOR comes after the block cipher and uses the preceding
// ciphertext, not the recovered plaintext.
void Rijndael256::cbc_decrypt(std::span<std::uint8_t> data,
                              std::span<const std::uint8_t, rijndael256_block_size> iv) const {
  require_whole_blocks(data.size());
  std::size_t blocks = data.size() / rijndael256_block_size;
  if (engine_ == Rijndael256Engine::aes_ni) {
    rijndael256_detail::aes_ni_cbc_decrypt(decrypt_keys_.data(), data.data(), blocks, iv.data());
    return;
  }
  std::uint8_t previous[rijndael256_block_size];
  std::uint8_t current[rijndael256_block_size];
  std::memcpy(previous, iv.data(), sizeof previous);
  for (std::size_t b = 0; b < blocks; ++b) {
    std::uint8_t* block = data.data() + b * rijndael256_block_size;
    // Decrypting overwrites this block, yet the next one needs its ciphertext, so it is saved
    // first and becomes `previous` at the end of the step.
    std::memcpy(current, block, sizeof current);
    portable_decrypt(decrypt_keys_.data(), block, block);
    xor_block(block, previous);
    std::memcpy(previous, current, sizeof previous);
  }
}

}  // namespace offroad
