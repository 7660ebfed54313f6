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

inline std::uint32_t Sigma0(std::uint32_t x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
inline std::uint32_t Sigma1(std::uint32_t x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
inline std::uint32_t SmallSigma0(std::uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
inline std::uint32_t SmallSigma1(std::uint32_t x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
inline std::uint32_t Choose(std::uint32_t e, std::uint32_t f, std::uint32_t g) { return g ^ (e & (f ^ g)); }
inline std::uint32_t Majority(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return (a & b) | (c & (a | b)); }

}  // namespace

// One step; the eight working variables rotate by renaming instead of by moves.
#define TN_SHA256_STEP(a, b, c, d, e, f, g, h, i)                             \
    do {                                                                        \
        std::uint32_t t1 = h + Sigma1(e) + Choose(e, f, g) + kRound[i] + w[i];   \
        std::uint32_t t2 = Sigma0(a) + Majority(a, b, c);                       \
        d += t1;                                                                \
        h = t1 + t2;                                                            \
    } while (0)

#define TN_SHA256_EIGHT_STEPS(i)                   \
    TN_SHA256_STEP(a, b, c, d, e, f, g, h, i + 0); \
    TN_SHA256_STEP(h, a, b, c, d, e, f, g, i + 1); \
    TN_SHA256_STEP(g, h, a, b, c, d, e, f, i + 2); \
    TN_SHA256_STEP(f, g, h, a, b, c, d, e, i + 3); \
    TN_SHA256_STEP(e, f, g, h, a, b, c, d, i + 4); \
    TN_SHA256_STEP(d, e, f, g, h, a, b, c, i + 5); \
    TN_SHA256_STEP(c, d, e, f, g, h, a, b, i + 6); \
    TN_SHA256_STEP(b, c, d, e, f, g, h, a, i + 7)

void CompressPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t w[64];
    for (; count != 0; --count, blocks += 64) {
        for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian(blocks + 4 * i);
        for (int i = 16; i < 64; ++i)
            w[i] = SmallSigma1(w[i - 2]) + w[i - 7] + SmallSigma0(w[i - 15]) + w[i - 16];

        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        TN_SHA256_EIGHT_STEPS(0);
        TN_SHA256_EIGHT_STEPS(8);
        TN_SHA256_EIGHT_STEPS(16);
        TN_SHA256_EIGHT_STEPS(24);
        TN_SHA256_EIGHT_STEPS(32);
        TN_SHA256_EIGHT_STEPS(40);
        TN_SHA256_EIGHT_STEPS(48);
        TN_SHA256_EIGHT_STEPS(56);
        state[0] += a; state[1] += b; state[2] += c; state[3] += d;
        state[4] += e; state[5] += f; state[6] += g; state[7] += h;
    }
    // The schedule is derived from the message: it does not outlive the call.
    SecureWipe(w, sizeof w);
}

#undef TN_SHA256_EIGHT_STEPS
#undef TN_SHA256_STEP

}  // namespace tn::sha256_detail
