#pragma once
// One key ring file opened by a verb: read in whichever format it has (asking for the
// passphrase only when it is encrypted) and, for a verb that changes it, held under the
// key ring's lock and saved back in the same format.
#include <memory>
#include <string>

#include "storage/key_cache.h"
#include "storage/keyring_lock.h"
#include "storage/keyring_write.h"
#include "xml/dom.h"

namespace tn {

enum class SessionMode { Read, Write };

class KeyRingSession {
 public:
  // ECliError naming the file when it is missing, not a key ring, or the passphrase is
  // wrong; for Write also when a tnpad holds the key ring's lock.
  KeyRingSession(const std::string& fileName, SessionMode mode);
  // A key ring that is not there yet (import): encrypted in the strong format under a new
  // passphrase when its name ends in ".crp", else plain.
  static std::unique_ptr<KeyRingSession> Create(const std::string& fileName);
  ~KeyRingSession();
  KeyRingSession(const KeyRingSession&) = delete;
  KeyRingSession& operator=(const KeyRingSession&) = delete;

  const std::string& FileName() const { return fileName_; }
  TXMLDocument& Tree() { return *tree_; }
  KeyRingFormat Format() const { return secret_.format; }
  // The strong file's parameters as read; only for Format() Strong.
  const StrongKdfParams& StrongParams() const { return strongParams_; }

  // ECliError when the file cannot be written.
  void Save();
  // The strong format under the new passphrase from now on; Save writes it.
  void ChangePassphrase(const std::string& passphrase);

 private:
  KeyRingSession() = default;
  void TakeLock();

  std::string fileName_;
  std::unique_ptr<TXMLDocument> tree_;
  KeyRingSecret secret_;
  std::unique_ptr<TKeyCache> keys_;
  StrongKdfParams strongParams_;
  KeyRingLock lock_;
};

// A new passphrase from the terminal, asked twice, or from the next line of standard
// input; ECliError when it is empty or the two differ.
std::string ReadNewPassphrase(const std::string& fileName);
// A new key ring's passphrase: from TNPAD_PASSPHRASE, as every verb reads it, else as a
// new passphrase; ECliError when it is empty.
std::string ReadFirstPassphrase(const std::string& fileName);

}  // namespace tn
