#pragma once
// The SHA-256 compression function over whole 64-byte blocks: a portable form and, on
// x86-64, one that uses the processor's SHA instructions.
#include <cstddef>
#include <cstdint>

namespace tn::sha256_detail {

using CompressFunction = void (*)(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

void CompressPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

// Null when the processor lacks the instructions (or the build is not for x86-64).
CompressFunction ShaExtensionCompress();

}  // namespace tn::sha256_detail
