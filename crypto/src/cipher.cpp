/*
 * Holds the parts of a cipher that do not depend on the algorithm: the key size check, the text
 * and stream wrappers, and the choice of chaining mode. The wrappers transform a buffer in place
 * through the virtual methods, so a derived class only supplies those. None of them resets the
 * cipher; where a message begins is up to the caller.
 */
#include "crypto/cipher.h"

#include <algorithm>

#include "crypto/base64.h"
#include "runtime/system.h"

namespace tn {

void TCipher::Init(const void* /*key*/, std::int32_t sizeBits, const void* /*iv*/) {
  // Wiping comes before the size check, so a refused key leaves no earlier key in force. The limit
  // comes from the object's own class; the default of -1 refuses every size.
  if (initialized_) Wipe();
  if (sizeBits <= 0 || sizeBits % 4 != 0 || sizeBits > ClassType().MaxKeyBits())
    throw ECipher("Invalid key size");
  initialized_ = true;
}

std::string TCipher::EncryptText(std::string_view text) {
  std::string bytes(text);
  Encrypt(bytes.data(), bytes.data(), bytes.size());
  std::string result = Base64Encode(bytes);
  SecureWipe(bytes);
  return result;
}

std::string TCipher::DecryptText(std::string_view text) {
  // Bad Base64 raises here, before Decrypt can move the chaining state.
  std::string bytes = Base64Decode(text);
  Decrypt(bytes.data(), bytes.data(), bytes.size());
  return bytes;
}

namespace {

// One fixed work buffer, in place, no allocation per piece; only the last piece can
// end in a partial block, so the result equals one call over the whole payload.
template <class Transform>
std::int64_t TransformStream(TStream& source, TStream& target, std::int64_t size, Transform transform) {
  // A multiple of 8, so a full piece ends on a 64-bit block boundary. A size of 20000 is asked for
  // as 8192, 8192 and 3616 bytes.
  constexpr std::int64_t kPiece = 8192;
  unsigned char buffer[kPiece];
  std::int64_t total = 0;
  try {
    // A negative size counts as zero: nothing is read and 0 is returned.
    for (std::int64_t left = std::max<std::int64_t>(size, 0); left > 0;) {
      const auto wanted = static_cast<std::size_t>(std::min(left, kPiece));
      const std::size_t n = source.Read(buffer, wanted);
      total += static_cast<std::int64_t>(n);
      transform(buffer, n);
      target.WriteBuffer(buffer, n);
      // Counts the bytes asked for, not those received, so the loop ends even if the source runs
      // dry; total holds the real number.
      left -= static_cast<std::int64_t>(wanted);
    }
  } catch (...) {
    // The buffer can hold plaintext, so it is wiped when a read, the transform or a write raises,
    // as well as on the normal way out.
    SecureWipe(buffer, sizeof buffer);
    throw;
  }
  SecureWipe(buffer, sizeof buffer);
  return total;
}

}  // namespace

std::int64_t TCipher::EncryptStream(TStream& source, TStream& target, std::int64_t size) {
  return TransformStream(source, target, size, [this](unsigned char* b, std::size_t n) { Encrypt(b, b, n); });
}

std::int64_t TCipher::DecryptStream(TStream& source, TStream& target, std::int64_t size) {
  return TransformStream(source, target, size, [this](unsigned char* b, std::size_t n) { Decrypt(b, b, n); });
}

// Mode is looked up on each call, so a change takes effect at the next one, without touching the
// chaining state.
void TBlockCipher::Encrypt(const void* in, void* out, std::size_t size) {
  switch (Mode) {
    case ChainingMode::CBC: EncryptCBC(in, out, size); break;
    case ChainingMode::CFB8: EncryptCFB8(in, out, size); break;
    case ChainingMode::CFBBlock: EncryptCFBBlock(in, out, size); break;
    case ChainingMode::OFB: EncryptOFB(in, out, size); break;
    case ChainingMode::CTR: EncryptCTR(in, out, size); break;
  }
}

void TBlockCipher::Decrypt(const void* in, void* out, std::size_t size) {
  switch (Mode) {
    case ChainingMode::CBC: DecryptCBC(in, out, size); break;
    case ChainingMode::CFB8: DecryptCFB8(in, out, size); break;
    case ChainingMode::CFBBlock: DecryptCFBBlock(in, out, size); break;
    case ChainingMode::OFB: DecryptOFB(in, out, size); break;
    case ChainingMode::CTR: DecryptCTR(in, out, size); break;
  }
}

std::string TBlockCipher::EncryptText(std::string_view text) {
  std::string bytes(text);
  // Calls the mode directly, bypassing Mode. Byte feedback suits text of any length, since no
  // partial block arises.
  EncryptCFB8(bytes.data(), bytes.data(), bytes.size());
  std::string result = Base64Encode(bytes);
  SecureWipe(bytes);
  return result;
}

std::string TBlockCipher::DecryptText(std::string_view text) {
  std::string bytes = Base64Decode(text);
  DecryptCFB8(bytes.data(), bytes.data(), bytes.size());
  return bytes;
}

}  // namespace tn
