#pragma once
// The key derivation of the strong format, apart so that the fuzz build can put a fast
// one in its place.
#include <cstdint>
#include <string_view>

#include "storage/strong_format.h"

namespace tn {

// Argon2id of the passphrase under params into key (kStrongKeySize bytes); EOSError when
// the system cannot give the memory. The parameters are checked already.
void DeriveStrongKey(std::string_view passphrase, const StrongKdfParams& params, std::uint8_t* key);

}  // namespace tn
