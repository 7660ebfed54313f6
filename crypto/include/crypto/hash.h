#pragma once
// The hash family: an abstract hash object with a start, feed, finish and wipe cycle,
// and a class reference through which a hash class is asked and instantiated.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/error.h"

namespace tn {

// Raised with "Hash not initialized".
TN_DECLARE_ERROR(EHash, Exception)

class THash;

// What can be asked of a hash class without an instance, and its construction.
struct THashClass {
  int (*AlgorithmId)();
  std::string (*AlgorithmName)();
  int (*DigestBits)();
  bool (*SelfTest)();
  std::unique_ptr<THash> (*Create)();
};

template <class T>
const THashClass& HashClassOf() {
  static const THashClass descriptor{&T::AlgorithmId, &T::AlgorithmName, &T::DigestBits, &T::SelfTest,
                                     []() -> std::unique_ptr<THash> { return std::make_unique<T>(); }};
  return descriptor;
}

class THash {
 public:
  static int AlgorithmId() { return -1; }
  static std::string AlgorithmName() { return {}; }
  static int DigestBits() { return -1; }
  static bool SelfTest() { return false; }
  static const THashClass& Class() { return HashClassOf<THash>(); }
  // The class of this object.
  virtual const THashClass& ClassType() const { return Class(); }

  THash() = default;
  virtual ~THash() = default;
  THash(const THash&) = delete;
  THash& operator=(const THash&) = delete;

  virtual void Init() {}
  // Delivers DigestBits / 8 bytes and wipes the object.
  virtual void Final(void* /*digest*/) {}
  virtual void Wipe() {}
  virtual void Update(const void* /*data*/, std::size_t /*size*/) {}

  // The text's bytes as they are: no terminator, no length.
  void UpdateText(std::string_view text) { Update(text.data(), text.size()); }

  bool Initialized() const { return initialized_; }

 protected:
  bool initialized_ = false;
};

}  // namespace tn
