#pragma once
// The message schedule four words at a time in vector registers, written once over a
// small set of vector operations so that the SSSE3 and AVX2 paths share it. Internal
// linkage for the same reason as in sha256_rounds.h.
#include <cstdint>

#include "sha256_constants.h"

namespace tn::sha256_detail {
namespace {

// Ops provides: V; Add, Xor; ShiftRight<n>, ShiftLeft<n> on 32-bit words; AlignWord(hi, lo)
// (the four words starting one word into lo:hi); Shuffle<imm> of the words; LowHalfHighHalf(lo, hi)
// (words 0-1 of lo with words 2-3 of hi); AddRound(x, group) (the round constants added);
// Store(wk, x); kStride, the words between stored groups.
template <class Ops>
struct VectorSchedule {
    using V = typename Ops::V;

    template <int r1, int r2, int s>
    static V SmallSigma(V x) {
        return Ops::Xor(Ops::Xor(Ops::Xor(Ops::template ShiftRight<r1>(x), Ops::template ShiftLeft<32 - r1>(x)),
                                 Ops::Xor(Ops::template ShiftRight<r2>(x), Ops::template ShiftLeft<32 - r2>(x))),
                        Ops::template ShiftRight<s>(x));
    }

    // The next four words from the sixteen before them, oldest first in x0.
    static V Next(V x0, V x1, V x2, V x3) {
        const V partial = Ops::Add(Ops::Add(x0, Ops::AlignWord(x3, x2)),
                                   SmallSigma<7, 18, 3>(Ops::AlignWord(x1, x0)));
        // The first two words need only old words; the last two need the first two.
        const V low = Ops::Add(partial, SmallSigma<17, 19, 10>(Ops::template Shuffle<0xFE>(x3)));
        const V high = Ops::Add(partial, SmallSigma<17, 19, 10>(Ops::template Shuffle<0x40>(low)));
        return Ops::LowHalfHighHalf(low, high);
    }

    // x holds the sixteen message words, already in host order.
    static void Build(V x[4], std::uint32_t* wk) {
#pragma GCC unroll 4
        for (int group = 0; group < 4; ++group)
            Ops::Store(wk + group * Ops::kStride, Ops::AddRound(x[group], group));
#pragma GCC unroll 12
        for (int group = 4; group < 16; ++group) {
            V& slot = x[group & 3];
            slot = Next(slot, x[(group + 1) & 3], x[(group + 2) & 3], x[(group + 3) & 3]);
            Ops::Store(wk + group * Ops::kStride, Ops::AddRound(slot, group));
        }
    }
};

}  // namespace
}  // namespace tn::sha256_detail
