#pragma once
// Telling an encrypted key ring file from a plain one by its first bytes rather than by
// its name, which may say ".xml" of an encrypted file.
#include <string>

namespace tn {

enum class KeyRingBytes {
  None,       // no file, an empty one, one that cannot be read, or not a regular file
  Plain,      // begins with "<?xml"
  Encrypted,  // begins otherwise: only a passphrase opens it (the strong format's magic too)
};

KeyRingBytes KeyRingBytesOf(const std::string& fileName);
inline bool HoldsEncryptedKeyRing(const std::string& fileName) {
  return KeyRingBytesOf(fileName) == KeyRingBytes::Encrypted;
}

}  // namespace tn
