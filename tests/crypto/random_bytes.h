/*
 * Fills strings from a generator seeded by the caller, so equal size and seed give equal bytes,
 * and views strings as unsigned bytes.
 */
#pragma once
// Reproducible pseudo-random test data.
#include <cstdint>
#include <random>
#include <string>

inline std::string RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

inline const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
inline unsigned char* U(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
