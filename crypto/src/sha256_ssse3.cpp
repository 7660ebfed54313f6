// Built with SSSE3 enabled; nothing here runs unless the processor reports it. One
// block's schedule is built four words at a time in 128-bit registers.
#include "sha256_compress.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "runtime/system.h"
#include "sha256_constants.h"
#include "sha256_rounds.h"
#include "sha256_vector_schedule.h"

namespace tn::sha256_detail {
namespace {

struct Ssse3Ops {
  using V = __m128i;
  static constexpr int kStride = 4;
  static V Add(V a, V b) { return _mm_add_epi32(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  template <int n>
  static V ShiftRight(V x) {
    return _mm_srli_epi32(x, n);
  }
  template <int n>
  static V ShiftRight64(V x) {
    return _mm_srli_epi64(x, n);
  }
  template <int n>
  static V ShiftLeft(V x) {
    return _mm_slli_epi32(x, n);
  }
  static V AlignWord(V hi, V lo) { return _mm_alignr_epi8(hi, lo, 4); }
  template <int imm>
  static V Shuffle(V x) {
    return _mm_shuffle_epi32(x, imm);
  }
  static V LowHalfHighHalf(V lo, V hi) {
    return _mm_castpd_si128(_mm_move_sd(_mm_castsi128_pd(hi), _mm_castsi128_pd(lo)));
  }
  static V AddRound(V x, int group) {
    return _mm_add_epi32(x, _mm_load_si128(reinterpret_cast<const V*>(sha256_constants::kRound) + group));
  }
  static void Store(std::uint32_t* wk, V x) { _mm_store_si128(reinterpret_cast<V*>(wk), x); }
};

using Schedule = VectorSchedule<Ssse3Ops>;

void CompressSsse3(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  alignas(16) std::uint32_t wk[64];
  // Read back through memory, as in the AVX2 path.
  const std::uint32_t* scheduled = wk;
  asm("" : "+r"(scheduled));
  __m128i x[4];
  for (; count != 0; --count, blocks += 64) {
    for (int group = 0; group < 4; ++group)
      x[group] =
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteSwap);
    Schedule::Start(x, wk);
    RoundsFromSchedule<4>(state, scheduled, [&](int four) {
      if (four < 12) Schedule::Step(x, wk, four + 4);
    });
  }
  // The schedule is derived from the message: it does not outlive the call.
  SecureWipe(wk, sizeof wk);
}

}  // namespace

CompressFunction Ssse3Compress() {
  __builtin_cpu_init();  // as in Avx2Compress
  static const bool present = __builtin_cpu_supports("ssse3");
  return present ? &CompressSsse3 : nullptr;
}

}  // namespace tn::sha256_detail

#else

namespace tn::sha256_detail {
CompressFunction Ssse3Compress() { return nullptr; }
}  // namespace tn::sha256_detail

#endif
