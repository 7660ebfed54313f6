#pragma once
// What the fuzz targets share: keeping what a writer wrote, and a check that stops the run.
#include <cstdlib>
#include <string>

#include "runtime/stream.h"

namespace fuzz_support {

// Keeps what a save wrote once the save releases its stream.
class CopyOnRelease : public tn::TMemoryStream {
 public:
  explicit CopyOnRelease(std::string& copy) : copy_(copy) {}
  ~CopyOnRelease() override { copy_ = Bytes(); }

 private:
  std::string& copy_;
};

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzz_support
