#include "storage/key_cache.h"

#include <sodium.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "runtime/system.h"
#include "strong_kdf.h"

namespace tn {
namespace {

// Room for the key and a passphrase of any length the dialogs take; longer ones are
// refused rather than kept in ordinary memory.
constexpr std::size_t kPassphraseRoom = TKeyCache::kPassphraseCapacity;
constexpr std::size_t kSecretsSize = kStrongKeySize + kPassphraseRoom;

// sodium_malloc locks the pages; the dump exclusion is asked for here as well, on the
// whole pages that hold the buffer, since not every libsodium does it.
std::uint8_t* AllocateSecrets() {
  if (sodium_init() < 0) throw EOSError("libsodium cannot be started");
  void* memory = sodium_malloc(kSecretsSize);
  if (!memory) throw EOSError("No locked memory for the key");
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(memory) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(memory) + kSecretsSize + page - 1) & ~(page - 1);
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTDUMP);
  return static_cast<std::uint8_t*>(memory);
}

}  // namespace

TKeyCache::TKeyCache()
    : secrets_(AllocateSecrets()),
      defaultOps_(kStrongDefaultOps),
      defaultMemoryKiB_(kStrongDefaultMemoryKiB) {}

TKeyCache::~TKeyCache() { sodium_free(secrets_); }  // zeroes before it frees

void TKeyCache::SetPassphrase(std::string_view passphrase) {
  StorePassphrase(passphrase);
  hasParams_ = false;
  hasCheck_ = false;
}

void TKeyCache::StorePassphrase(std::string_view passphrase) {
  if (passphrase.size() > kPassphraseRoom) throw EConvertError("The passphrase is too long");
  DropKey();
  sodium_memzero(secrets_ + kStrongKeySize, kPassphraseRoom);
  std::memcpy(secrets_ + kStrongKeySize, passphrase.data(), passphrase.size());
  passphraseSize_ = passphrase.size();
  hasPassphrase_ = true;
}

void TKeyCache::Forget() {
  if (hasPassphrase_) {
    const std::uint8_t* key = KeyFor(WriteParams());
    crypto_generichash(check_.data(), check_.size(), key, kStrongKeySize, nullptr, 0);
    hasCheck_ = true;
  }
  WipeSecrets();
}

void TKeyCache::WipeSecrets() {
  DropKey();
  sodium_memzero(secrets_ + kStrongKeySize, kPassphraseRoom);
  passphraseSize_ = 0;
  hasPassphrase_ = false;
}

bool TKeyCache::TakeBack(std::string_view passphrase) {
  if (!hasCheck_ || hasPassphrase_) return false;
  StorePassphrase(passphrase);
  std::array<std::uint8_t, 32> check{};
  const std::uint8_t* key = KeyFor(params_);
  crypto_generichash(check.data(), check.size(), key, kStrongKeySize, nullptr, 0);
  if (sodium_memcmp(check.data(), check_.data(), check.size()) == 0) return true;
  WipeSecrets();  // the check stays that of the right key
  return false;
}

std::string_view TKeyCache::Passphrase() const {
  return {reinterpret_cast<const char*>(secrets_ + kStrongKeySize), passphraseSize_};
}

void TKeyCache::DropKey() {
  sodium_memzero(secrets_, kStrongKeySize);
  hasKey_ = false;
}

const std::uint8_t* TKeyCache::KeyFor(const StrongKdfParams& params) {
  if (hasKey_ && hasParams_ && params == params_) return secrets_;
  // Never a key of an empty passphrase that nobody gave (a new or a forgetting cache).
  if (!hasPassphrase_) throw EConvertError("No passphrase is held to derive the key from");
  CheckStrongKdfParams(params);
  DropKey();
  DeriveStrongKey(Passphrase(), params, secrets_);
  ++derivations_;
  params_ = params;
  hasParams_ = true;
  hasKey_ = true;
  return secrets_;
}

const StrongKdfParams& TKeyCache::WriteParams() {
  if (!hasParams_) {
    params_ = StrongKdfParams{kStrongKdfArgon2id, defaultOps_, defaultMemoryKiB_, {}};
    RandomBytes(params_.salt.data(), params_.salt.size());
    hasParams_ = true;
    DropKey();
  }
  return params_;
}

void TKeyCache::SetDefaultCost(std::uint32_t opsLimit, std::uint32_t memoryKiB) {
  CheckStrongKdfParams(StrongKdfParams{kStrongKdfArgon2id, opsLimit, memoryKiB, {}});
  defaultOps_ = opsLimit;
  defaultMemoryKiB_ = memoryKiB;
}

}  // namespace tn
