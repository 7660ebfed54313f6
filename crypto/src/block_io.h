/*
 * Reads, writes and xors blocks and words at any address, going through memcpy so that neither
 * alignment nor aliasing rules are broken.
 */
#pragma once
// Unaligned 8-byte blocks and big-endian words.
#include <bit>
#include <cstdint>
#include <cstring>

namespace tn::block_io {

// Both inputs are loaded before the store, so out may be a or b.
inline void XorBlock(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b) {
  std::uint64_t x, y;
  std::memcpy(&x, a, 8);
  std::memcpy(&y, b, 8);
  x ^= y;
  std::memcpy(out, &x, 8);
}

inline std::uint32_t LoadBigEndian(const std::uint8_t* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  return word;
}

inline void StoreBigEndian(std::uint8_t* p, std::uint32_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  std::memcpy(p, &word, 4);
}

}  // namespace tn::block_io
