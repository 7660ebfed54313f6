// Built with AVX2, BMI1 and BMI2 enabled; nothing here runs unless the processor reports
// them. Two blocks' schedules are built at once, one per half of the 256-bit registers,
// and the steps use the three-operand rotate.
#include "sha256_compress.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "runtime/system.h"
#include "sha256_constants.h"
#include "sha256_rounds.h"
#include "sha256_vector_schedule.h"

namespace tn::sha256_detail {
namespace {

struct Avx2Ops {
  using V = __m256i;
  static constexpr int kStride = 8;
  static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  template <int n>
  static V ShiftRight(V x) {
    return _mm256_srli_epi32(x, n);
  }
  template <int n>
  static V ShiftRight64(V x) {
    return _mm256_srli_epi64(x, n);
  }
  template <int n>
  static V ShiftLeft(V x) {
    return _mm256_slli_epi32(x, n);
  }
  static V AlignWord(V hi, V lo) { return _mm256_alignr_epi8(hi, lo, 4); }
  template <int imm>
  static V Shuffle(V x) {
    return _mm256_shuffle_epi32(x, imm);
  }
  static V LowHalfHighHalf(V lo, V hi) { return _mm256_blend_epi32(lo, hi, 0xCC); }
  static V AddRound(V x, int group) {
    const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(sha256_constants::kRound) + group);
    return _mm256_add_epi32(x, _mm256_broadcastsi128_si256(k));
  }
  static void Store(std::uint32_t* wk, V x) { _mm256_store_si256(reinterpret_cast<V*>(wk), x); }
};

// The sixteen words of two blocks, the first block in the low halves.
void LoadPair(__m256i x[4], const std::uint8_t* first, const std::uint8_t* second) {
  const __m256i byteSwap = _mm256_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL,
                                             0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  for (int group = 0; group < 4; ++group) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * group));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * group));
    x[group] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), byteSwap);
  }
}

using Schedule = VectorSchedule<Avx2Ops>;

void CompressAvx2(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
  alignas(32) std::uint32_t wk[64 * 2];
  // The steps read the schedule back from memory, where the processor forwards it from
  // the stores; left to itself the compiler would pull each word out of a vector register
  // with a slower instruction.
  const std::uint32_t* scheduled = wk;
  asm("" : "+r"(scheduled));
  __m256i x[4];
  while (count != 0) {
    // A last odd block fills both halves; the second copy is not used.
    const bool pair = count >= 2;
    LoadPair(x, blocks, pair ? blocks + 64 : blocks);
    Schedule::Start(x, wk);
    RoundsFromSchedule<8>(state, scheduled, [&](int four) {
      if (four < 12) Schedule::Step(x, wk, four + 4);
    });
    if (!pair) break;
    RoundsFromSchedule<8>(state, scheduled + 4);
    count -= 2;
    blocks += 128;
  }
  // The schedule is derived from the message: it does not outlive the call.
  SecureWipe(wk, sizeof wk);
}

}  // namespace

CompressFunction Avx2Compress() {
  // The processor is asked here rather than by the run-time library's constructor, which
  // may not have run yet when a hash is taken during static initialisation.
  __builtin_cpu_init();
  static const bool present =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return present ? &CompressAvx2 : nullptr;
}

}  // namespace tn::sha256_detail

#else

namespace tn::sha256_detail {
CompressFunction Avx2Compress() { return nullptr; }
}  // namespace tn::sha256_detail

#endif
