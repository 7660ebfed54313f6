#pragma once
// The 64 steps of the compression function fed from a schedule whose words already hold
// the round constants. Shared by the paths that build the schedule with vector code.
//
// Everything here has internal linkage on purpose: each including file is compiled for its
// own instruction set, and a shared inline copy chosen by the linker could carry
// instructions the processor lacks.
#include <cstdint>

namespace tn::sha256_detail {
namespace {

inline std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

#if defined(__BMI2__)
// The rotations side by side: with a three-operand rotate they run in parallel.
inline std::uint32_t RoundSigma0(std::uint32_t x) {
  return RotateRight(x, 2) ^ RotateRight(x, 13) ^ RotateRight(x, 22);
}
inline std::uint32_t RoundSigma1(std::uint32_t x) {
  return RotateRight(x, 6) ^ RotateRight(x, 11) ^ RotateRight(x, 25);
}
#else
// The rotations nested, as in ROTR2(ROTR11(ROTR9(x) ^ x) ^ x): a rotate that overwrites its
// operand then needs fewer copies.
inline std::uint32_t RoundSigma0(std::uint32_t x) {
  return RotateRight(RotateRight(RotateRight(x, 9) ^ x, 11) ^ x, 2);
}
inline std::uint32_t RoundSigma1(std::uint32_t x) {
  return RotateRight(RotateRight(RotateRight(x, 14) ^ x, 5) ^ x, 6);
}
#endif

#if defined(__BMI__)
// The two halves of the choice have no bit in common, so they may be added: with an
// and-not instruction that is no dearer, and the adds can then be ordered freely.
inline std::uint32_t Choose(std::uint32_t e, std::uint32_t f, std::uint32_t g) { return (e & f) + (~e & g); }
#else
inline std::uint32_t Choose(std::uint32_t e, std::uint32_t f, std::uint32_t g) { return g ^ (e & (f ^ g)); }
#endif

// The schedule word of step i, for schedules stored as groups of four words with the
// groups kStride words apart (two blocks' groups can then sit side by side).
#define TN_SHA256_WK(i) wk[((i) >> 2) * kStride + ((i)&3)]

// The majority is (a & (b ^ c)) + (b & c), two parts with no bit in common; both b ^ c and
// b & c come from the step before (its a ^ b and a & b), so only one and stands between a
// and the sum.
#define TN_SHA256_STEP(a, b, c, d, e, f, g, h, i)                                    \
  do {                                                                               \
    const std::uint32_t t1 = h + TN_SHA256_WK(i) + Choose(e, f, g) + RoundSigma1(e); \
    h = t1 + bAndC + (a & bXorC) + RoundSigma0(a);                                   \
    bXorC = a ^ b;                                                                   \
    bAndC = a & b;                                                                   \
    d += t1;                                                                         \
  } while (0)

#define TN_SHA256_EIGHT(i)                       \
  TN_SHA256_STEP(a, b, c, d, e, f, g, h, i + 0); \
  TN_SHA256_STEP(h, a, b, c, d, e, f, g, i + 1); \
  TN_SHA256_STEP(g, h, a, b, c, d, e, f, i + 2); \
  TN_SHA256_STEP(f, g, h, a, b, c, d, e, i + 3); \
  afterFour((i) / 4);                            \
  TN_SHA256_STEP(e, f, g, h, a, b, c, d, i + 4); \
  TN_SHA256_STEP(d, e, f, g, h, a, b, c, i + 5); \
  TN_SHA256_STEP(c, d, e, f, g, h, a, b, i + 6); \
  TN_SHA256_STEP(b, c, d, e, f, g, h, a, i + 7); \
  afterFour((i) / 4 + 1)

// afterFour(n) runs after the steps 4n to 4n + 3: the schedule's later words can be built
// there, in the middle of the steps, where the vector unit would otherwise stand idle.
template <int kStride, class AfterFour>
[[gnu::always_inline]] inline void RoundsFromSchedule(std::uint32_t state[8], const std::uint32_t* wk,
                                                      AfterFour afterFour) {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  std::uint32_t bXorC = b ^ c, bAndC = b & c;
  TN_SHA256_EIGHT(0);
  TN_SHA256_EIGHT(8);
  TN_SHA256_EIGHT(16);
  TN_SHA256_EIGHT(24);
  TN_SHA256_EIGHT(32);
  TN_SHA256_EIGHT(40);
  TN_SHA256_EIGHT(48);
  TN_SHA256_EIGHT(56);
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

template <int kStride>
[[gnu::always_inline]] inline void RoundsFromSchedule(std::uint32_t state[8], const std::uint32_t* wk) {
  RoundsFromSchedule<kStride>(state, wk, [](int) {});
}

#undef TN_SHA256_EIGHT
#undef TN_SHA256_STEP
#undef TN_SHA256_WK

}  // namespace
}  // namespace tn::sha256_detail
