#pragma once
// The SHA-256 initial hash values and the 64 round constants.
#include <cstdint>

namespace tn::sha256_constants {

extern const std::uint32_t kInitialState[8];
extern const std::uint32_t kRound[64];

}  // namespace tn::sha256_constants
