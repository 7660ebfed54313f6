/*
 * Runs the five chaining modes over 8-byte blocks on top of the single-block operations of a
 * derived cipher. Init keys the cipher and settles IV; each mode then starts from Chain and leaves
 * there the value the next call needs, until Reset or SetIV goes back to IV. A message may
 * therefore be spread over several calls, provided that all but the last are multiples of 8 bytes;
 * CFB8 accepts a split anywhere. Output is as long as input, because a partial last block is xored
 * with keystream.
 */
#include <cstring>

#include "block_io.h"
#include "crypto/cipher.h"
#include "secure_fill.h"

namespace tn {

using block_io::XorBlock;

namespace {

using Bytes = const std::uint8_t*;
using MutableBytes = std::uint8_t*;

// CBC decryption deciphers this many blocks together.
constexpr std::size_t kDecryptGroup = 8;

}  // namespace

TBlockCipher64::TBlockCipher64() {
  SecureFill(IV, sizeof IV, 0xFF);
  SecureFill(Chain, sizeof Chain, 0xFF);
}

TBlockCipher64::~TBlockCipher64() {
  SecureFill(IV, sizeof IV, 0xFF);
  SecureFill(Chain, sizeof Chain, 0xFF);
}

void TBlockCipher64::CheckInitialized() const {
  if (!initialized_) throw EBlockCipher("Cipher not initialized");
}

// The order matters. The base call wipes an earlier key, checks the size and sets initialized_,
// which Reset tests; SetKey must come before the null-IV case, which already encrypts with the new
// key. If the size is refused, the object stays uninitialized.
void TBlockCipher64::Init(const void* key, std::int32_t sizeBits, const void* iv) {
  TCipher::Init(key, sizeBits, iv);
  SetKey(key, sizeBits);
  if (iv == nullptr) {
    std::memset(IV, 0, sizeof IV);
    // Encrypts in place, so a derived EncryptBlock must accept the same buffer as input and
    // output. KeystreamTail and several modes need this too.
    EncryptBlock(IV, IV);
  } else {
    std::memcpy(IV, iv, sizeof IV);
  }
  Reset();
}

void TBlockCipher64::Wipe() {
  SecureFill(IV, sizeof IV, 0xFF);
  SecureFill(Chain, sizeof Chain, 0xFF);
  TBlockCipher::Wipe();
}

void TBlockCipher64::Reset() {
  CheckInitialized();
  std::memcpy(Chain, IV, sizeof Chain);
}

// Also restarts the chain, so the next call begins a new message under the same key.
void TBlockCipher64::SetIV(const void* value) {
  CheckInitialized();
  std::memcpy(IV, value, sizeof IV);
  Reset();
}

void TBlockCipher64::GetChain(void* value) const {
  CheckInitialized();
  std::memcpy(value, Chain, sizeof Chain);
}

void TBlockCipher64::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) DecryptBlock(in + 8 * i, out + 8 * i);
}

// Chain = E(Chain); out = in xor its first r bytes. The trailing step of CBC, CFB and OFB.
void TBlockCipher64::KeystreamTail(const std::uint8_t* in, std::uint8_t* out, std::size_t r) {
  // Without this return, a call of whole blocks would encrypt Chain once more, and the next call
  // would continue from the wrong value.
  if (r == 0) return;
  EncryptBlock(Chain, Chain);
  for (std::size_t i = 0; i < r; ++i) out[i] = in[i] ^ Chain[i];
}

void TBlockCipher64::EncryptCBC(const void* inBuffer, void* outBuffer, std::size_t size) {
  CheckInitialized();
  auto in = static_cast<Bytes>(inBuffer);
  auto out = static_cast<MutableBytes>(outBuffer);
  for (std::size_t n = size / 8; n != 0; --n, in += 8, out += 8) {
    // The block is built up in Chain and copied out last, which leaves the ciphertext as next
    // chain value and lets out be in.
    XorBlock(Chain, Chain, in);
    EncryptBlock(Chain, Chain);
    std::memcpy(out, Chain, 8);
  }
  KeystreamTail(in, out, size % 8);
}

void TBlockCipher64::DecryptCBC(const void* inBuffer, void* outBuffer, std::size_t size) {
  CheckInitialized();
  auto in = static_cast<Bytes>(inBuffer);
  auto out = static_cast<MutableBytes>(outBuffer);
  std::uint8_t saved[8 * kDecryptGroup];
  for (std::size_t n = size / 8; n != 0;) {
    // A size of 100 gives 12 whole blocks, taken as groups of 8 and 4, and a tail of 4 bytes.
    const std::size_t group = n < kDecryptGroup ? n : kDecryptGroup;
    // The ciphertext is kept aside: out may be in, and it is the next chain value.
    std::memcpy(saved, in, 8 * group);
    DecryptBlocks(saved, out, group);
    // The first block of a group needs the last ciphertext of the group before, which Chain holds;
    // the others find their predecessor in saved.
    XorBlock(out, out, Chain);
    for (std::size_t i = 1; i < group; ++i) XorBlock(out + 8 * i, out + 8 * i, saved + 8 * (i - 1));
    std::memcpy(Chain, saved + 8 * (group - 1), 8);
    in += 8 * group;
    out += 8 * group;
    n -= group;
  }
  KeystreamTail(in, out, size % 8);
}

// Chain acts as a shift register: each byte costs a whole block encryption, of which only key[0]
// is used, and then the ciphertext byte moves in at the end.
void TBlockCipher64::CfbByteStep(const std::uint8_t* in, std::uint8_t* out, std::size_t size,
                                 bool encrypting) {
  CheckInitialized();
  std::uint8_t key[8];
  for (std::size_t i = 0; i < size; ++i) {
    EncryptBlock(Chain, key);
    // Read before out[i] is written, since both may be the same byte and decryption still needs
    // the ciphertext for Chain.
    const std::uint8_t inByte = in[i];
    const std::uint8_t outByte = inByte ^ key[0];
    std::memmove(Chain, Chain + 1, 7);
    // The ciphertext is the output when encrypting and the input when decrypting, so both sides
    // keep the same register.
    Chain[7] = encrypting ? outByte : inByte;
    out[i] = outByte;
  }
  SecureFill(key, sizeof key, 0);
}

void TBlockCipher64::EncryptCFB8(const void* in, void* out, std::size_t size) {
  CfbByteStep(static_cast<Bytes>(in), static_cast<MutableBytes>(out), size, true);
}

void TBlockCipher64::DecryptCFB8(const void* in, void* out, std::size_t size) {
  CfbByteStep(static_cast<Bytes>(in), static_cast<MutableBytes>(out), size, false);
}

void TBlockCipher64::EncryptCFBBlock(const void* inBuffer, void* outBuffer, std::size_t size) {
  CheckInitialized();
  auto in = static_cast<Bytes>(inBuffer);
  auto out = static_cast<MutableBytes>(outBuffer);
  for (std::size_t n = size / 8; n != 0; --n, in += 8, out += 8) {
    EncryptBlock(Chain, Chain);
    XorBlock(Chain, Chain, in);
    std::memcpy(out, Chain, 8);
  }
  KeystreamTail(in, out, size % 8);
}

void TBlockCipher64::DecryptCFBBlock(const void* inBuffer, void* outBuffer, std::size_t size) {
  CheckInitialized();
  auto in = static_cast<Bytes>(inBuffer);
  auto out = static_cast<MutableBytes>(outBuffer);
  std::uint8_t key[8];
  for (std::size_t n = size / 8; n != 0; --n, in += 8, out += 8) {
    EncryptBlock(Chain, key);
    // The ciphertext must reach Chain before out is written, as out may be in. The xor then reads
    // it from Chain.
    std::memcpy(Chain, in, 8);
    XorBlock(out, Chain, key);
  }
  SecureFill(key, sizeof key, 0);
  KeystreamTail(in, out, size % 8);
}

void TBlockCipher64::EncryptOFB(const void* inBuffer, void* outBuffer, std::size_t size) {
  CheckInitialized();
  auto in = static_cast<Bytes>(inBuffer);
  auto out = static_cast<MutableBytes>(outBuffer);
  for (std::size_t n = size / 8; n != 0; --n, in += 8, out += 8) {
    // Chain never takes in any text, so the keystream depends on key and IV alone and decryption
    // is the same operation.
    EncryptBlock(Chain, Chain);
    XorBlock(out, in, Chain);
  }
  KeystreamTail(in, out, size % 8);
}

void TBlockCipher64::DecryptOFB(const void* in, void* out, std::size_t size) { EncryptOFB(in, out, size); }

// Treats Chain as a big-endian 64-bit number: an ending 00 FF becomes 01 00, and eight FF bytes
// wrap to zero.
void TBlockCipher64::IncrementCounter() {
  for (int i = 7; i >= 0; --i)
    if (++Chain[i] != 0) break;
}

void TBlockCipher64::EncryptCTR(const void* inBuffer, void* outBuffer, std::size_t size) {
  CheckInitialized();
  auto in = static_cast<Bytes>(inBuffer);
  auto out = static_cast<MutableBytes>(outBuffer);
  std::uint8_t key[8];
  for (std::size_t n = size / 8; n != 0; --n, in += 8, out += 8) {
    EncryptBlock(Chain, key);
    IncrementCounter();
    XorBlock(out, in, key);
  }
  // KeystreamTail would replace the counter in Chain by its encryption, so the tail is done here.
  // The unused bytes of key are dropped, and the next call starts with a fresh counter value.
  if (const std::size_t r = size % 8) {
    EncryptBlock(Chain, key);
    IncrementCounter();
    for (std::size_t i = 0; i < r; ++i) out[i] = in[i] ^ key[i];
  }
  SecureFill(key, sizeof key, 0);
}

void TBlockCipher64::DecryptCTR(const void* in, void* out, std::size_t size) { EncryptCTR(in, out, size); }

}  // namespace tn
