#pragma once
// The images of images/, built in by CMake.
#include <cstddef>

namespace tn {

struct EmbeddedImage {
  const unsigned char* data;
  std::size_t size;
};

namespace embedded {
extern const EmbeddedImage record_key;  // a golden key, 32 x 32, XPM
}

}  // namespace tn
