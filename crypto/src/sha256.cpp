/*
 * Computes SHA-256 over data fed in pieces. Init loads the starting state, Update counts the bits
 * and compresses whole 64-byte blocks while buffer_ keeps the rest, and Final pads, delivers the
 * digest and wipes, so each message needs its own Init. The compression routine is shared by all
 * objects: it is picked at first use, from the processor's SHA instructions or portable code, and
 * can be switched at run time.
 */
#include "crypto/sha256.h"

#include <atomic>
#include <cstring>

#include "runtime/system.h"
#include "sha256_compress.h"
#include "sha256_constants.h"

namespace tn {
namespace {

using sha256_detail::CompressFunction;

CompressFunction DefaultCompress() {
  CompressFunction fast = sha256_detail::ShaExtensionCompress();
  return fast ? fast : &sha256_detail::CompressPortable;
}

// A local static is set up on first call, even with several threads, and so also works for hashing
// during static initialization.
std::atomic<CompressFunction>& Compress() {
  static std::atomic<CompressFunction> compress{DefaultCompress()};
  return compress;
}

void StoreBigEndian(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 24);
  p[1] = static_cast<std::uint8_t>(value >> 16);
  p[2] = static_cast<std::uint8_t>(value >> 8);
  p[3] = static_cast<std::uint8_t>(value);
}

[[noreturn]] void NotInitialized() { throw EHash("Hash not initialized"); }

}  // namespace

TSha256::~TSha256() {
  if (initialized_) Wipe();
}

void TSha256::Init() {
  Wipe();
  std::memcpy(state_, sha256_constants::kInitialState, sizeof state_);
  initialized_ = true;
}

void TSha256::Wipe() {
  bitCount_ = 0;
  fillIndex_ = 0;
  SecureWipe(state_, sizeof state_);
  SecureWipe(buffer_, sizeof buffer_);
  initialized_ = false;
}

void TSha256::Update(const void* data, std::size_t size) {
  if (!initialized_) NotInitialized();
  if (size == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The length is kept in bits, as the padding needs it, and wraps at 2^64.
  bitCount_ += static_cast<std::uint64_t>(size) << 3;
  // Loaded once, so one call sticks to one routine. Relaxed order is enough because only the
  // pointer itself is shared.
  const CompressFunction compress = Compress().load(std::memory_order_relaxed);

  if (fillIndex_ != 0) {
    // With 60 bytes waiting and 100 arriving, room is 4: one block is completed, one is compressed
    // in place and 32 bytes stay in the buffer.
    const std::size_t room = 64 - fillIndex_;
    // Input that exactly fills the buffer goes on to be compressed, so fillIndex_ stays below 64
    // between calls and Final has room for its 0x80 byte.
    if (size < room) {
      std::memcpy(buffer_ + fillIndex_, bytes, size);
      fillIndex_ += static_cast<std::uint32_t>(size);
      return;
    }
    std::memcpy(buffer_ + fillIndex_, bytes, room);
    compress(state_, buffer_, 1);
    // Restores the zeros that Final counts on as padding.
    SecureWipe(buffer_, sizeof buffer_);
    fillIndex_ = 0;
    bytes += room;
    size -= room;
  }
  // Whole blocks are compressed where they lie, without passing through the buffer.
  if (const std::size_t blocks = size / 64) {
    compress(state_, bytes, blocks);
    bytes += blocks * 64;
    size -= blocks * 64;
  }
  // The buffer is empty here and at most 63 bytes are left.
  std::memcpy(buffer_, bytes, size);
  fillIndex_ = static_cast<std::uint32_t>(size);
}

void TSha256::Final(void* digest) {
  if (!initialized_) NotInitialized();
  const CompressFunction compress = Compress().load(std::memory_order_relaxed);
  // The buffer past the fill index is zero: compressions and Wipe leave it so.
  buffer_[fillIndex_] = 0x80;
  // The length needs the last 8 bytes. A 55-byte remainder still fits with its 0x80 at index 55;
  // from 56 on, the length goes into an extra block of zeros.
  if (fillIndex_ >= 56) {
    compress(state_, buffer_, 1);
    SecureWipe(buffer_, sizeof buffer_);
  }
  // The length is stored big-endian, high word first: for "abc" it is 24, so the last byte is
  // 0x18.
  StoreBigEndian(buffer_ + 56, static_cast<std::uint32_t>(bitCount_ >> 32));
  StoreBigEndian(buffer_ + 60, static_cast<std::uint32_t>(bitCount_));
  compress(state_, buffer_, 1);
  auto* out = static_cast<std::uint8_t*>(digest);
  for (int i = 0; i < 8; ++i) StoreBigEndian(out + 4 * i, state_[i]);
  Wipe();
}

bool TSha256::UsesShaExtension() {
  const CompressFunction extension = sha256_detail::ShaExtensionCompress();
  return extension && Compress().load() == extension;
}

// Affects every TSha256 in the process from its next Update or Final. Enabling it where the
// processor lacks the instructions selects the portable routine.
void TSha256::UseShaExtension(bool enable) {
  Compress().store(enable ? DefaultCompress() : &sha256_detail::CompressPortable);
}

namespace {

const std::uint8_t kAbcDigest[32] = {0xBA, 0x78, 0x16, 0xBF, 0x8F, 0x01, 0xCF, 0xEA, 0x41, 0x41, 0x40,
                                     0xDE, 0x5D, 0xAE, 0x22, 0x23, 0xB0, 0x03, 0x61, 0xA3, 0x96, 0x17,
                                     0x7A, 0x9C, 0xB4, 0x10, 0xFF, 0x61, 0xF2, 0x00, 0x15, 0xAD};
const std::uint8_t kTwoBlockDigest[32] = {0x24, 0x8D, 0x6A, 0x61, 0xD2, 0x06, 0x38, 0xB8, 0xE5, 0xC0, 0x26,
                                          0x93, 0x0C, 0x3E, 0x60, 0x39, 0xA3, 0x3C, 0xE4, 0x59, 0x64, 0xFF,
                                          0x21, 0x67, 0xF6, 0xEC, 0xED, 0xD4, 0x19, 0xDB, 0x06, 0xC1};

}  // namespace

// Tests whichever routine is selected at the moment. The second message is 56 bytes long, so it
// takes the extra-block path in Final, and it also shows that the object can be used again after
// Init.
bool TSha256::SelfTest() {
  TSha256 hash;
  std::uint8_t digest[32];
  hash.Init();
  hash.UpdateText("abc");
  hash.Final(digest);
  bool ok = std::memcmp(digest, kAbcDigest, 32) == 0;
  hash.Init();
  hash.UpdateText("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
  hash.Final(digest);
  ok = ok && std::memcmp(digest, kTwoBlockDigest, 32) == 0;
  return ok;
}

}  // namespace tn
