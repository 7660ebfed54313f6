#pragma once
// SHA-256 (FIPS 180-2).
#include <cstdint>

#include "crypto/hash.h"

namespace tn {

class TSha256 final : public THash {
 public:
  static int AlgorithmId() { return 16; }
  static std::string AlgorithmName() { return "SHA256"; }
  static int DigestBits() { return 256; }
  // Known answers for "abc" and the 448-bit two-block message of FIPS 180-2.
  static bool SelfTest();
  static const THashClass& Class() { return HashClassOf<TSha256>(); }
  const THashClass& ClassType() const override { return Class(); }

  TSha256() { Wipe(); }
  ~TSha256() override;

  void Init() override;
  void Final(void* digest) override;
  void Wipe() override;
  void Update(const void* data, std::size_t size) override;

  // Whether the processor's SHA instructions do the compression. They are used when
  // the processor has them; switching them off is for tests and measurements.
  static bool UsesShaExtension();
  static void UseShaExtension(bool enable);

 private:
  std::uint64_t bitCount_;
  std::uint32_t fillIndex_;
  std::uint32_t state_[8];
  std::uint8_t buffer_[64];
};

}  // namespace tn
