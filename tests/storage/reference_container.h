#pragma once
// Containers made and opened with libcrypto alone, as the independent reference:
// key = SHA-256(salt + passphrase), Blowfish-CBC, a trailing partial block exclusive-ored
// with the encryption of the last ciphertext block.
#include <openssl/blowfish.h>
#include <openssl/sha.h>

#include <cstring>
#include <string>

namespace reference {

inline const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

inline void KeySchedule(const std::string& salt, const std::string& passphrase, BF_KEY& schedule) {
  const std::string material = salt + passphrase;
  unsigned char digest[32];
  SHA256(U(material), material.size(), digest);
  BF_set_key(&schedule, 32, digest);
}

// Runs the CBC part of text in place; vector ends as the last ciphertext block.
inline void Cbc(std::string& text, const BF_KEY& schedule, unsigned char* vector, int direction) {
  const std::size_t whole = text.size() / 8 * 8;
  auto* bytes = reinterpret_cast<unsigned char*>(text.data());
  if (whole) BF_cbc_encrypt(bytes, bytes, static_cast<long>(whole), &schedule, vector, direction);
  if (whole < text.size()) {
    unsigned char key[8];
    BF_ecb_encrypt(vector, key, &schedule, BF_ENCRYPT);
    for (std::size_t i = whole; i < text.size(); ++i) bytes[i] ^= key[i - whole];
  }
}

inline std::string MakeContainer(const std::string& salt, const std::string& vector,
                                 const std::string& passphrase, std::string plain) {
  BF_KEY schedule;
  KeySchedule(salt, passphrase, schedule);
  unsigned char iv[8];
  std::memcpy(iv, vector.data(), 8);
  Cbc(plain, schedule, iv, BF_ENCRYPT);
  return salt + vector + plain;
}

inline std::string OpenContainer(const std::string& container, const std::string& passphrase) {
  BF_KEY schedule;
  KeySchedule(container.substr(0, 8), passphrase, schedule);
  unsigned char iv[8];
  std::memcpy(iv, container.data() + 8, 8);
  std::string text = container.substr(16);
  Cbc(text, schedule, iv, BF_DECRYPT);
  return text;
}

}  // namespace reference
