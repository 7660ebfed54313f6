#pragma once
// The message schedule four words at a time in vector registers, written once over a
// small set of vector operations so that the SSSE3 and AVX2 paths share it. Internal
// linkage for the same reason as in sha256_rounds.h.
#include <cstdint>

#include "sha256_constants.h"

namespace tn::sha256_detail {
namespace {

// Ops provides: V; Add, Xor; ShiftRight<n>, ShiftLeft<n> on 32-bit words; ShiftRight64<n>;
// AlignWord(hi, lo) (the four words starting one word into lo:hi); Shuffle<imm> of the
// words; LowHalfHighHalf(lo, hi) (words 0-1 of lo with words 2-3 of hi); AddRound(x, group)
// (the round constants added); Store(wk, x); kStride, the words between stored groups.
template <class Ops>
struct VectorSchedule {
  using V = typename Ops::V;

  static V SmallSigma0(V x) {
    return Ops::Xor(Ops::Xor(Ops::Xor(Ops::template ShiftRight<7>(x), Ops::template ShiftLeft<25>(x)),
                             Ops::Xor(Ops::template ShiftRight<18>(x), Ops::template ShiftLeft<14>(x))),
                    Ops::template ShiftRight<3>(x));
  }

  // For words doubled as (w, w) in each 64-bit lane, a 64-bit shift leaves the rotation in
  // the low word: small sigma 1 of both doubled words lands in words 0 and 2.
  static V SmallSigma1OfDoubled(V x) {
    return Ops::Xor(Ops::Xor(Ops::template ShiftRight<10>(x), Ops::template ShiftRight64<17>(x)),
                    Ops::template ShiftRight64<19>(x));
  }

  // The next four words from the sixteen before them, oldest first in x0.
  static V Next(V x0, V x1, V x2, V x3) {
    const V partial = Ops::Add(Ops::Add(x0, Ops::AlignWord(x3, x2)), SmallSigma0(Ops::AlignWord(x1, x0)));
    // The first two words need only old words; the last two need the first two.
    const V oldPair = SmallSigma1OfDoubled(Ops::template Shuffle<0xFA>(x3));
    const V low = Ops::Add(partial, Ops::template Shuffle<0x08>(oldPair));
    const V newPair = SmallSigma1OfDoubled(Ops::template Shuffle<0x50>(low));
    const V high = Ops::Add(partial, Ops::template Shuffle<0x80>(newPair));
    return Ops::LowHalfHighHalf(low, high);
  }

  // x holds the sixteen message words, already in host order: the first four groups.
  static void Start(V x[4], std::uint32_t* wk) {
#pragma GCC unroll 4
    for (int group = 0; group < 4; ++group)
      Ops::Store(wk + group * Ops::kStride, Ops::AddRound(x[group], group));
  }

  // Group 4 to 15, each from the four before it.
  static void Step(V x[4], std::uint32_t* wk, int group) {
    V& slot = x[group & 3];
    slot = Next(slot, x[(group + 1) & 3], x[(group + 2) & 3], x[(group + 3) & 3]);
    Ops::Store(wk + group * Ops::kStride, Ops::AddRound(slot, group));
  }
};

}  // namespace
}  // namespace tn::sha256_detail
