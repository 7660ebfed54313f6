// Built with the SHA and SSE4.1 instruction sets enabled; nothing here runs unless the
// processor reports them.
#include "sha256_compress.h"
#include "sha256_constants.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>

namespace tn::sha256_detail {
namespace {

// The state stays in two registers across all blocks and is written back once at the end, so a
// zero count leaves it unchanged.
void CompressShaNi(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  const auto* k = reinterpret_cast<const __m128i*>(sha256_constants::kRound);

  // The instructions want the state as ABEF and CDGH.
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  // Register names list words from the highest lane down: a sits in lane 0 of dcba.
  __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; count != 0; --count, blocks += 64) {
    const __m128i abefStart = abef, cdghStart = cdgh;
    __m128i msg[4];
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      __m128i& current = msg[group & 3];
      if (group < 4)
        current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)),
                                   byteSwap);
      __m128i words = _mm_add_epi32(current, _mm_load_si128(k + group));
      // Two steps use the low two words; the result is the new ABEF, while the old ABEF serves as
      // the new CDGH. The second call swaps the roles back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
      if (group >= 3 && group < 15) {
        __m128i& next = msg[(group + 1) & 3];
        // Adds the words seven back: in group 3, words 9 to 12 go towards words 16 to 19. This
        // must read the preceding group before sha256msg1 below overwrites it.
        next = _mm_add_epi32(next, _mm_alignr_epi8(current, msg[(group - 1) & 3], 4));
        next = _mm_sha256msg2_epu32(next, current);
      }
      words = _mm_shuffle_epi32(words, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
      // Starts the group three ahead: group 1 turns words 0 to 3 into partial words 16 to 19.
      // Group 12 starts the last, words 60 to 63.
      if (group >= 1 && group < 13) {
        __m128i& previous = msg[(group - 1) & 3];
        previous = _mm_sha256msg1_epu32(previous, current);
      }
    }
    abef = _mm_add_epi32(abef, abefStart);
    cdgh = _mm_add_epi32(cdgh, cdghStart);
  }

  // Undoes the initial shuffle, back to a to d and e to h.
  __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

bool ProcessorHasShaExtension() {
  unsigned eax, ebx, ecx, edx;
  // A zero return means the processor does not offer that CPUID leaf, which counts as no support.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = ecx & (1u << 9), sse41 = ecx & (1u << 19);
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  const bool sha = ebx & (1u << 29);
  return ssse3 && sse41 && sha;
}

}  // namespace

CompressFunction ShaExtensionCompress() {
  // Being static, the result is computed on the first call and then reused.
  static const bool present = ProcessorHasShaExtension();
  return present ? &CompressShaNi : nullptr;
}

}  // namespace tn::sha256_detail

#else

namespace tn::sha256_detail {
CompressFunction ShaExtensionCompress() { return nullptr; }
}  // namespace tn::sha256_detail

#endif
