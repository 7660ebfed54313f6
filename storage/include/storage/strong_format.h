#pragma once
// The strong encrypted format: Argon2id derives the key from the passphrase, and
// XChaCha20-Poly1305 (libsodium's IETF AEAD) encrypts the key ring's text, with the
// whole header as additional data. docs/file-format.md describes it byte by byte.
//
//   offset size
//        0    8  magic 89 54 4E 50 41 44 0D 0A ("\x89TNPAD\r\n")
//        8    1  version, 1
//        9    1  key derivation, 1 = Argon2id v1.3 (parallelism 1, 32-byte key)
//       10    4  operations, unsigned little-endian
//       14    4  memory in KiB, unsigned little-endian
//       18   16  salt
//       34   24  nonce
//       58    n  ciphertext of the n bytes of text
//     58+n   16  authentication tag
//
// This header is Qt-free and free of the document: the export tool and tnpad-cli use it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/error.h"
#include "runtime/stream.h"

namespace tn {

// Every refusal of a strong file: damage or a wrong passphrase (one text for both, as
// they cannot be told apart), or parameters out of bounds (a text saying which).
TN_DECLARE_ERROR(EStrongFormatError, Exception)

inline constexpr char kStrongDamagedText[] = "Wrong passphrase, or the file is damaged.";

inline constexpr std::array<std::uint8_t, 8> kStrongMagic = {0x89, 'T', 'N', 'P', 'A', 'D', '\r', '\n'};
inline constexpr std::uint8_t kStrongVersion = 1;
inline constexpr std::uint8_t kStrongKdfArgon2id = 1;
inline constexpr std::size_t kStrongSaltSize = 16;
inline constexpr std::size_t kStrongNonceSize = 24;
inline constexpr std::size_t kStrongHeaderSize = 58;
inline constexpr std::size_t kStrongTagSize = 16;
inline constexpr std::size_t kStrongKeySize = 32;

// libsodium's "moderate" level: 3 operations, 256 MiB.
inline constexpr std::uint32_t kStrongDefaultOps = 3;
inline constexpr std::uint32_t kStrongDefaultMemoryKiB = 256 * 1024;
// A reader refuses anything outside these, so that a hostile file cannot make it work
// for hours or take all the memory; a writer never writes outside them either.
inline constexpr std::uint32_t kStrongMinOps = 1;
inline constexpr std::uint32_t kStrongMaxOps = 64;
inline constexpr std::uint32_t kStrongMinMemoryKiB = 16 * 1024;
inline constexpr std::uint32_t kStrongMaxMemoryKiB = 4 * 1024 * 1024;

struct StrongKdfParams {
  std::uint8_t kdf = kStrongKdfArgon2id;
  std::uint32_t opsLimit = kStrongDefaultOps;
  std::uint32_t memoryKiB = kStrongDefaultMemoryKiB;
  std::array<std::uint8_t, kStrongSaltSize> salt{};
  bool operator==(const StrongKdfParams&) const = default;
};

// EStrongFormatError, naming the value and the bounds, for a KDF or cost the reader
// does not accept.
void CheckStrongKdfParams(const StrongKdfParams& params);

enum class KeyRingFormat {
  Plain,   // begins with "<?xml"
  Legacy,  // anything else: salt, vector, Blowfish-CBC (storage/encrypted_container.h)
  Strong,  // begins with kStrongMagic
};

// The format of a file from its first bytes (eight are enough).
KeyRingFormat FormatOfBytes(const void* head, std::size_t size);
// The same from a stream's first bytes; the stream is back at its start after.
KeyRingFormat FormatOfStream(TStream& stream);

struct StrongHeader {
  std::uint8_t version = kStrongVersion;
  StrongKdfParams params;
  std::array<std::uint8_t, kStrongNonceSize> nonce{};
};

// The header at the stream's position, checked (magic, version, bounds), for "info"
// and for the reader; the stream stands after it. EStrongFormatError when it is short
// or not of this format.
StrongHeader ReadStrongHeader(TStream& source);

class TKeyCache;

// Writes the header (keys' WriteParams, a fresh nonce) and the encryption of size bytes
// of text to target. The key comes from keys, derived only when it has none yet.
void WriteStrongContainer(TKeyCache& keys, TStream& target, const void* text, std::size_t size);

// Reads a strong file from source's position to its end into plain, which holds the text
// alone afterwards (at position 0). The key comes from keys for the file's parameters,
// which keys then keeps for its next write. Anything changed, missing or added, and a
// wrong passphrase, raise EStrongFormatError(kStrongDamagedText) and leave plain empty.
void ReadStrongContainer(TStream& source, TKeyCache& keys, TMemoryStream& plain);

}  // namespace tn
