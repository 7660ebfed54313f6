#pragma once
// The encrypted container: an 8-byte salt, an 8-byte initialisation vector, then the
// payload encrypted with Blowfish-CBC under SHA-256(salt + passphrase). No header, no
// length, no checksum; the ciphertext is exactly as long as the payload.
#include <memory>
#include <string>
#include <string_view>

#include "crypto/cipher.h"
#include "runtime/stream.h"

namespace tn {

// The run's one cipher, created on first use (the programs ask for it at start-up).
// Every container operation keys it anew and wipes it before returning, on every path.
TBlockCipher& StorageCipher();

// Writes salt, vector and the encryption of source from its position to its end. The
// target is taken over and released; bringing it to the disk is the business of whoever
// made the file (a save syncs its temporary file before it replaces the key ring).
void WriteContainer(TBlockCipher& cipher, std::string_view passphrase, std::unique_ptr<TStream> target,
                    TStream& source);

// Decrypts a container into target; the source is taken over and released. A source of
// fewer than 16 bytes raises EReadError.
void ReadContainer(TBlockCipher& cipher, std::string_view passphrase, TStream& target,
                   std::unique_ptr<TStream> source);

// ReadContainer with StorageCipher into plain, whose bytes become the text alone: the
// ciphertext is read into them at once and decrypted in place, so that the text is never
// left behind in a reallocated buffer or a piece of one; plain ends at position 0.
void ReadContainerText(std::unique_ptr<TStream> source, std::string_view passphrase, TMemoryStream& plain);

}  // namespace tn
