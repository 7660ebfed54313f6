#include "storage/encrypted_container.h"

#include <algorithm>
#include <cstdint>

#include "crypto/blowfish.h"
#include "crypto/sha256.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kVectorSize = 8;

// Wipes the cipher when the operation ends, however it ends: no key schedule may stay
// behind after an error either.
class WipeOnExit {
 public:
  explicit WipeOnExit(TCipher& cipher) : cipher_(cipher) {}
  ~WipeOnExit() { cipher_.Wipe(); }
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;

 private:
  TCipher& cipher_;
};

// Keys the cipher with SHA-256(salt + passphrase bytes) and the vector, for CBC.
void KeyCipher(TBlockCipher& cipher, std::string_view passphrase, const std::uint8_t* salt,
               const std::uint8_t* vector) {
  TSha256 hash;
  std::uint8_t digest[32];
  hash.Init();
  hash.Update(salt, kSaltSize);
  hash.UpdateText(passphrase);
  hash.Final(digest);
  const int keyBits = std::min(cipher.ClassType().MaxKeyBits(), hash.ClassType().DigestBits());
  try {
    cipher.Init(digest, keyBits, vector);
  } catch (...) {
    SecureWipe(digest, sizeof digest);
    throw;
  }
  SecureWipe(digest, sizeof digest);
  cipher.Mode = ChainingMode::CBC;
}

std::int64_t Remaining(const TStream& stream) {
  return std::max<std::int64_t>(stream.Size() - stream.Position(), 0);
}

}  // namespace

TBlockCipher& StorageCipher() {
  static const std::unique_ptr<TCipher> cipher = TBlowfish::Class().Create();
  return static_cast<TBlockCipher&>(*cipher);
}

void WriteContainer(TBlockCipher& cipher, std::string_view passphrase, std::unique_ptr<TStream> target,
                    TStream& source) {
  WipeOnExit wipe(cipher);
  std::uint8_t salt[kSaltSize], vector[kVectorSize];
  RandomBytes(salt, sizeof salt);
  target->WriteBuffer(salt, sizeof salt);
  RandomBytes(vector, sizeof vector);
  target->WriteBuffer(vector, sizeof vector);
  KeyCipher(cipher, passphrase, salt, vector);
  cipher.EncryptStream(source, *target, Remaining(source));
  cipher.Wipe();
}

void ReadContainer(TBlockCipher& cipher, std::string_view passphrase, TStream& target,
                   std::unique_ptr<TStream> source) {
  WipeOnExit wipe(cipher);
  std::uint8_t salt[kSaltSize], vector[kVectorSize];
  source->ReadBuffer(salt, sizeof salt);
  source->ReadBuffer(vector, sizeof vector);
  KeyCipher(cipher, passphrase, salt, vector);
  cipher.DecryptStream(*source, target, Remaining(*source));
  cipher.Wipe();
}

void ReadContainerText(std::unique_ptr<TStream> source, std::string_view passphrase, TMemoryStream& plain) {
  TBlockCipher& cipher = StorageCipher();
  WipeOnExit wipe(cipher);
  std::uint8_t salt[kSaltSize], vector[kVectorSize];
  source->ReadBuffer(salt, sizeof salt);
  source->ReadBuffer(vector, sizeof vector);
  KeyCipher(cipher, passphrase, salt, vector);
  // Read once into the one buffer the text will have, and decrypted where it lies: the
  // same result as piece by piece, as only the last piece may end in a partial block.
  plain.SetSize(static_cast<std::size_t>(Remaining(*source)));
  std::size_t size = 0;
  for (std::size_t n = 1; size < plain.Bytes().size() && n != 0; size += n)
    n = source->Read(plain.Memory() + size, plain.Bytes().size() - size);
  cipher.Decrypt(plain.Memory(), plain.Memory(), size);
  cipher.Wipe();
  plain.SetSize(size);
  plain.SetPosition(0);
}

}  // namespace tn
