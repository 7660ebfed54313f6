#pragma once
// Fills key material with a byte value in a way the compiler may not drop, even in a
// destructor, where the stores would otherwise count as dead.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tn {

inline void SecureFill(void* buffer, std::size_t count, std::uint8_t value) {
  std::memset(buffer, value, count);
  asm volatile("" : : "r"(buffer) : "memory");
}

}  // namespace tn
