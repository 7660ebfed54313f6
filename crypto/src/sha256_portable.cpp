#include <bit>
#include <cstring>

#include "runtime/system.h"
#include "sha256_compress.h"
#include "sha256_constants.h"

namespace tn::sha256_detail {
namespace {

using sha256_constants::kRound;

inline std::uint32_t LoadBigEndian(const std::uint8_t* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  return word;
}

// The rotations nested, as in ROTR2(ROTR11(ROTR9(x) ^ x) ^ x): fewer registers live.
inline std::uint32_t Sigma0(std::uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 9) ^ x, 11) ^ x, 2); }
inline std::uint32_t Sigma1(std::uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 14) ^ x, 5) ^ x, 6); }
inline std::uint32_t SmallSigma0(std::uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
inline std::uint32_t SmallSigma1(std::uint32_t x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
inline std::uint32_t Choose(std::uint32_t e, std::uint32_t f, std::uint32_t g) { return g ^ (e & (f ^ g)); }

}  // namespace

// The schedule word of step i, kept in a window of sixteen.
#define TN_SHA256_W(i) w[(i)&15]
#define TN_SHA256_SCHEDULE(i) \
  (TN_SHA256_W(i) += SmallSigma1(TN_SHA256_W((i)-2)) + TN_SHA256_W((i)-7) + SmallSigma0(TN_SHA256_W((i)-15)))

// One step; the eight working variables rotate by renaming instead of by moves. The
// majority is b ^ ((a ^ b) & (b ^ c)), and this step's a ^ b is the next step's b ^ c.
#define TN_SHA256_STEP(a, b, c, d, e, f, g, h, i, word)                            \
  do {                                                                             \
    const std::uint32_t t1 = h + Sigma1(e) + Choose(e, f, g) + kRound[i] + (word); \
    const std::uint32_t ab = a ^ b;                                                \
    h = Sigma0(a) + (b ^ (ab & bc));                                               \
    bc = ab;                                                                       \
    d += t1;                                                                       \
    h += t1;                                                                       \
  } while (0)

#define TN_SHA256_EIGHT(i, W)                              \
  TN_SHA256_STEP(a, b, c, d, e, f, g, h, i + 0, W(i + 0)); \
  TN_SHA256_STEP(h, a, b, c, d, e, f, g, i + 1, W(i + 1)); \
  TN_SHA256_STEP(g, h, a, b, c, d, e, f, i + 2, W(i + 2)); \
  TN_SHA256_STEP(f, g, h, a, b, c, d, e, i + 3, W(i + 3)); \
  TN_SHA256_STEP(e, f, g, h, a, b, c, d, i + 4, W(i + 4)); \
  TN_SHA256_STEP(d, e, f, g, h, a, b, c, i + 5, W(i + 5)); \
  TN_SHA256_STEP(c, d, e, f, g, h, a, b, i + 6, W(i + 6)); \
  TN_SHA256_STEP(b, c, d, e, f, g, h, a, i + 7, W(i + 7))

void CompressPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t w[16];
  for (; count != 0; --count, blocks += 64) {
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian(blocks + 4 * i);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    std::uint32_t bc = b ^ c;
    TN_SHA256_EIGHT(0, TN_SHA256_W);
    TN_SHA256_EIGHT(8, TN_SHA256_W);
    TN_SHA256_EIGHT(16, TN_SHA256_SCHEDULE);
    TN_SHA256_EIGHT(24, TN_SHA256_SCHEDULE);
    TN_SHA256_EIGHT(32, TN_SHA256_SCHEDULE);
    TN_SHA256_EIGHT(40, TN_SHA256_SCHEDULE);
    TN_SHA256_EIGHT(48, TN_SHA256_SCHEDULE);
    TN_SHA256_EIGHT(56, TN_SHA256_SCHEDULE);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
  // The schedule is derived from the message: it does not outlive the call.
  SecureWipe(w, sizeof w);
}

#undef TN_SHA256_EIGHT
#undef TN_SHA256_STEP
#undef TN_SHA256_SCHEDULE
#undef TN_SHA256_W

}  // namespace tn::sha256_detail
