#pragma once
// The cipher family: keying and the initialized state (TCipher), a selectable chaining
// mode (TBlockCipher), and the five modes over a 64-bit block (TBlockCipher64). A
// concrete cipher supplies the key schedule and the single-block operations.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/error.h"
#include "runtime/stream.h"

namespace tn {

// "Invalid key size"
TN_DECLARE_ERROR(ECipher, Exception)
// "Cipher not initialized"
TN_DECLARE_ERROR(EBlockCipher, ECipher)

enum class ChainingMode : std::uint8_t { CBC = 0, CFB8 = 1, CFBBlock = 2, OFB = 3, CTR = 4 };

class TCipher;

// What can be asked of a cipher class without an instance, and its construction.
struct TCipherClass {
  int (*AlgorithmId)();
  std::string (*AlgorithmName)();
  int (*MaxKeyBits)();
  bool (*SelfTest)();
  int (*BlockBits)();  // -1 for a cipher that is not a block cipher
  std::unique_ptr<TCipher> (*Create)();
};

template <class T>
const TCipherClass& CipherClassOf() {
  static const TCipherClass descriptor{&T::AlgorithmId,
                                       &T::AlgorithmName,
                                       &T::MaxKeyBits,
                                       &T::SelfTest,
                                       []() -> int {
                                         if constexpr (requires { T::BlockBits(); })
                                           return T::BlockBits();
                                         else
                                           return -1;
                                       },
                                       []() -> std::unique_ptr<TCipher> { return std::make_unique<T>(); }};
  return descriptor;
}

class TCipher {
 public:
  static int AlgorithmId() { return -1; }
  static std::string AlgorithmName() { return {}; }
  static int MaxKeyBits() { return -1; }
  static bool SelfTest() { return false; }
  static const TCipherClass& Class() { return CipherClassOf<TCipher>(); }
  // The class of this object.
  virtual const TCipherClass& ClassType() const { return Class(); }

  TCipher() = default;
  virtual ~TCipher() = default;
  TCipher(const TCipher&) = delete;
  TCipher& operator=(const TCipher&) = delete;

  // iv: 8 bytes, or null for the encryption of the zero block under the new key.
  // ECipher when sizeBits is not positive, not a multiple of 4 or above MaxKeyBits.
  virtual void Init(const void* key, std::int32_t sizeBits, const void* iv);
  virtual void Wipe() { initialized_ = false; }
  virtual void Reset() {}
  // in and out may be the same buffer.
  virtual void Encrypt(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void Decrypt(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  // The text encrypted and then Base64-encoded, and the reverse.
  virtual std::string EncryptText(std::string_view text);
  virtual std::string DecryptText(std::string_view text);

  // Up to size bytes from source to target in 8192-byte pieces encrypted in place;
  // returns the number read. A short write raises EWriteError.
  std::int64_t EncryptStream(TStream& source, TStream& target, std::int64_t size);
  std::int64_t DecryptStream(TStream& source, TStream& target, std::int64_t size);

  bool Initialized() const { return initialized_; }

 protected:
  bool initialized_ = false;
};

class TBlockCipher : public TCipher {
 public:
  static int BlockBits() { return -1; }
  static const TCipherClass& Class() { return CipherClassOf<TBlockCipher>(); }
  const TCipherClass& ClassType() const override { return Class(); }

  // Dispatch on Mode.
  void Encrypt(const void* in, void* out, std::size_t size) override;
  void Decrypt(const void* in, void* out, std::size_t size) override;
  // Always 8-bit feedback, whatever Mode holds.
  std::string EncryptText(std::string_view text) override;
  std::string DecryptText(std::string_view text) override;

  // The algorithm's key schedule; Init calls it once the size has been checked.
  virtual void SetKey(const void* /*key*/, std::int32_t /*sizeBits*/) {}
  virtual void SetIV(const void* /*value*/) {}
  virtual void GetChain(void* /*value*/) const {}
  virtual void EncryptBlock(const void* /*in*/, void* /*out*/) {}
  virtual void DecryptBlock(const void* /*in*/, void* /*out*/) {}

  virtual void EncryptCBC(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void DecryptCBC(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void EncryptCFB8(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void DecryptCFB8(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void EncryptCFBBlock(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void DecryptCFBBlock(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void EncryptOFB(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void DecryptOFB(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void EncryptCTR(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}
  virtual void DecryptCTR(const void* /*in*/, void* /*out*/, std::size_t /*size*/) {}

  // A plain field: it survives Init and Wipe.
  ChainingMode Mode = ChainingMode::CBC;
};

class TBlockCipher64 : public TBlockCipher {
 public:
  static int BlockBits() { return 64; }
  static const TCipherClass& Class() { return CipherClassOf<TBlockCipher64>(); }
  const TCipherClass& ClassType() const override { return Class(); }

  TBlockCipher64();
  ~TBlockCipher64() override;

  void Init(const void* key, std::int32_t sizeBits, const void* iv) override;
  void Wipe() override;
  // Chain = IV.
  void Reset() override;
  void SetIV(const void* value) override;
  // The current chaining value (not the IV).
  void GetChain(void* value) const override;

  void EncryptCBC(const void* in, void* out, std::size_t size) override;
  void DecryptCBC(const void* in, void* out, std::size_t size) override;
  void EncryptCFB8(const void* in, void* out, std::size_t size) override;
  void DecryptCFB8(const void* in, void* out, std::size_t size) override;
  void EncryptCFBBlock(const void* in, void* out, std::size_t size) override;
  void DecryptCFBBlock(const void* in, void* out, std::size_t size) override;
  void EncryptOFB(const void* in, void* out, std::size_t size) override;
  void DecryptOFB(const void* in, void* out, std::size_t size) override;
  void EncryptCTR(const void* in, void* out, std::size_t size) override;
  void DecryptCTR(const void* in, void* out, std::size_t size) override;

 protected:
  // Deciphers count independent blocks (CBC decryption has no chain between them); a
  // cipher that can work on several blocks at once does it faster than one by one.
  virtual void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count);
  void CheckInitialized() const;
  // The trailing r < 8 bytes of CBC, CFB and OFB: Chain = E(Chain), out = in xor Chain.
  void KeystreamTail(const std::uint8_t* in, std::uint8_t* out, std::size_t r);

  std::uint8_t IV[8];
  std::uint8_t Chain[8];

 private:
  void CfbByteStep(const std::uint8_t* in, std::uint8_t* out, std::size_t size, bool encrypting);
  void IncrementCounter();
};

}  // namespace tn
