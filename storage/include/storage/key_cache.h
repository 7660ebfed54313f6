#pragma once
// The passphrase of an encrypted run and the key derived from it for the strong format,
// both kept in memory that is locked (never swapped) and left out of core dumps, and
// wiped when dropped. The key is derived once for a salt and parameters, so a run's
// saves cost no second derivation; each save still draws its own nonce.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/strong_format.h"

namespace tn {

class TKeyCache {
 public:
  static constexpr std::size_t kPassphraseCapacity = 4096;

  TKeyCache();
  ~TKeyCache();  // wipes
  TKeyCache(const TKeyCache&) = delete;
  TKeyCache& operator=(const TKeyCache&) = delete;

  // A new passphrase (at most kPassphraseCapacity bytes, else EConvertError): the cached
  // key goes, and the next write draws a new salt (with the default parameters), so the
  // new key never shares a salt with the old one.
  void SetPassphrase(std::string_view passphrase);
  // Wipes the passphrase and the key, for a locked program. What stays is the salt, the
  // parameters and a check value of the key (a hash of it, which tells a right passphrase
  // from a wrong one and no more than the file itself does); a key not derived yet is
  // derived first, so that there is one to check against.
  void Forget();
  // After Forget: true, with passphrase and key back, when passphrase derives the same
  // key; false, holding nothing, when it does not. Costs one derivation.
  bool TakeBack(std::string_view passphrase);
  bool HasPassphrase() const { return hasPassphrase_; }
  // The passphrase's bytes, valid until the next change; empty after Forget.
  std::string_view Passphrase() const;

  // The 32-byte key for params: the cached one when params equal the cached key's, else
  // derived now (and cached with params). EStrongFormatError when the parameters are out
  // of bounds, EOSError when the derivation cannot get its memory, EConvertError when no
  // passphrase is held.
  const std::uint8_t* KeyFor(const StrongKdfParams& params);
  // What the next write uses: the parameters of the last key (read or written), or, with
  // none yet, the defaults with a fresh salt.
  const StrongKdfParams& WriteParams();
  // Whether a key is cached now (a save then derives nothing), and how many keys this
  // cache has derived so far.
  bool HasKey() const { return hasKey_; }
  std::uint32_t Derivations() const { return derivations_; }
  // The defaults a new salt gets; tests and tools may set smaller (within the bounds).
  void SetDefaultCost(std::uint32_t opsLimit, std::uint32_t memoryKiB);

  // Where the key and the passphrase live, so that a test can ask the kernel how those
  // pages are kept.
  const void* SecretMemory() const { return secrets_; }

 private:
  void DropKey();
  void StorePassphrase(std::string_view passphrase);
  void WipeSecrets();

  std::uint8_t* secrets_ = nullptr;  // key, then passphrase bytes; locked, not dumped
  std::size_t passphraseSize_ = 0;
  bool hasPassphrase_ = false;
  bool hasKey_ = false;
  bool hasParams_ = false;
  std::uint32_t derivations_ = 0;
  bool hasCheck_ = false;
  std::array<std::uint8_t, 32> check_{};
  StrongKdfParams params_{};
  std::uint32_t defaultOps_;
  std::uint32_t defaultMemoryKiB_;
};

}  // namespace tn
