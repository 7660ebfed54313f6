#include "strong_kdf.h"

#include <sodium.h>

namespace tn {

#ifndef TN_FUZZ_FAST_KDF
void DeriveStrongKey(std::string_view passphrase, const StrongKdfParams& params, std::uint8_t* key) {
  if (crypto_pwhash(key, kStrongKeySize, passphrase.data(), passphrase.size(), params.salt.data(),
                    params.opsLimit, static_cast<std::size_t>(params.memoryKiB) * 1024,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw EOSError("Not enough memory to derive the key (" + std::to_string(params.memoryKiB / 1024) +
                   " MiB)");
}
#else
// Fuzzing only (the fuzz build alone defines it): a keyed hash in place of Argon2id, so
// that the fuzzer spends its time in the cipher and the parser, not in the derivation.
void DeriveStrongKey(std::string_view passphrase, const StrongKdfParams& params, std::uint8_t* key) {
  crypto_generichash(key, kStrongKeySize, reinterpret_cast<const unsigned char*>(passphrase.data()),
                     passphrase.size(), params.salt.data(), params.salt.size());
}
#endif

}  // namespace tn
