#pragma once
// The SHA-256 compression function over whole 64-byte blocks: a portable form and, on
// x86-64, forms that use the processor's SHA instructions or vector registers for the
// message schedule.
#include <cstddef>
#include <cstdint>

namespace tn::sha256_detail {

using CompressFunction = void (*)(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

void CompressPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

// Each is null when the processor lacks the instructions (or the build is not for x86-64).
CompressFunction ShaExtensionCompress();
CompressFunction Avx2Compress();  // AVX2 with BMI1 and BMI2
CompressFunction Ssse3Compress();

enum class CompressPath { Portable, Ssse3, Avx2, ShaExtension };

// Null when this processor cannot run the path.
CompressFunction CompressFor(CompressPath path);

// Makes every hash use the path from now on, for tests and measurements. False, and
// nothing changed, when this processor cannot run it.
bool UseCompressPath(CompressPath path);

}  // namespace tn::sha256_detail
