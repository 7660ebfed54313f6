#pragma once
// The standard initial Blowfish subkeys and S-boxes.
#include <cstdint>

namespace tn::blowfish_tables {

extern const std::uint32_t kInitialPArray[18];
extern const std::uint32_t kInitialSBox[4][256];

}  // namespace tn::blowfish_tables
