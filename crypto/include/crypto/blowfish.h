#pragma once
// Blowfish: a 64-bit block cipher with a key of up to 448 bits.
#include <cstdint>

#include "crypto/cipher.h"

namespace tn {

class TBlowfish final : public TBlockCipher64 {
 public:
  static int AlgorithmId() { return 32; }
  static std::string AlgorithmName() { return "Blowfish"; }
  static int MaxKeyBits() { return 448; }
  // Two of the published test vectors, each enciphered and deciphered.
  static bool SelfTest();
  static const TCipherClass& Class() { return CipherClassOf<TBlowfish>(); }
  const TCipherClass& ClassType() const override { return Class(); }

  TBlowfish();
  ~TBlowfish() override;

  void Wipe() override;
  // Uses sizeBits / 8 whole key bytes, cyclically; a key of less than one byte raises
  // ECipher.
  void SetKey(const void* key, std::int32_t sizeBits) override;
  void EncryptBlock(const void* in, void* out) override;
  void DecryptBlock(const void* in, void* out) override;
  // The CBC chain of the base, on the inlined block function: the chain allows no
  // parallelism, so the call per block is what there is to save.
  void EncryptCBC(const void* in, void* out, std::size_t size) override;

 protected:
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  void Encipher(std::uint32_t& left, std::uint32_t& right) const;
  void Decipher(std::uint32_t& left, std::uint32_t& right) const;
  template <int Lanes>
  void DecipherLanes(const std::uint8_t* in, std::uint8_t* out) const;
  void WipeSchedule();

  std::uint32_t SBox[4][256];
  std::uint32_t PArray[18];
};

}  // namespace tn
