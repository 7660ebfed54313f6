/*
 * Implements Blowfish beneath the 64-bit block modes. SetKey expands the key into PArray and SBox,
 * and Encipher and Decipher run 16 rounds over two 32-bit halves with those tables. The block
 * methods add the big-endian loading and storing. EncryptCBC replaces the inherited loop to keep
 * the chain in local words, while DecryptBlocks serves the inherited CBC decryption with four
 * interleaved blocks. Init has to come first, or the block and CBC methods raise EBlockCipher.
 */
#include "crypto/blowfish.h"

#include <cstring>

#include "block_io.h"
#include "blowfish_tables.h"
#include "secure_fill.h"

namespace tn {

using block_io::LoadBigEndian;
using block_io::StoreBigEndian;

// Each byte of x, highest first, picks an entry from its own box: 0x01020304 reads entries 1, 2, 3
// and 4. Additions wrap at 32 bits and alternate with the xor, so the grouping must stay. The
// argument is evaluated four times and must have no side effects.
#define TN_BF_F(x) \
  (((SBox[0][(x) >> 24] + SBox[1][((x) >> 16) & 0xFF]) ^ SBox[2][((x) >> 8) & 0xFF]) + SBox[3][(x)&0xFF])

TBlowfish::TBlowfish() { WipeSchedule(); }

TBlowfish::~TBlowfish() {
  if (initialized_) Wipe();
}

void TBlowfish::WipeSchedule() {
  SecureFill(SBox, sizeof SBox, 0xFF);
  SecureFill(PArray, sizeof PArray, 0xFF);
}

// The base call fills IV and Chain and clears initialized_.
void TBlowfish::Wipe() {
  WipeSchedule();
  TBlockCipher64::Wipe();
}

inline void TBlowfish::Encipher(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left ^ PArray[0], r = right;
  // Each line does two things: it xors the round function of one half into the other, and adds the
  // subkey that other half needs before it feeds the next round. The halves trade roles from line
  // to line instead of being swapped.
  r = (r ^ PArray[1]) ^ TN_BF_F(l);
  l = (l ^ PArray[2]) ^ TN_BF_F(r);
  r = (r ^ PArray[3]) ^ TN_BF_F(l);
  l = (l ^ PArray[4]) ^ TN_BF_F(r);
  r = (r ^ PArray[5]) ^ TN_BF_F(l);
  l = (l ^ PArray[6]) ^ TN_BF_F(r);
  r = (r ^ PArray[7]) ^ TN_BF_F(l);
  l = (l ^ PArray[8]) ^ TN_BF_F(r);
  r = (r ^ PArray[9]) ^ TN_BF_F(l);
  l = (l ^ PArray[10]) ^ TN_BF_F(r);
  r = (r ^ PArray[11]) ^ TN_BF_F(l);
  l = (l ^ PArray[12]) ^ TN_BF_F(r);
  r = (r ^ PArray[13]) ^ TN_BF_F(l);
  l = (l ^ PArray[14]) ^ TN_BF_F(r);
  r = (r ^ PArray[15]) ^ TN_BF_F(l);
  l = (l ^ PArray[16]) ^ TN_BF_F(r);
  // The halves leave swapped.
  left = r ^ PArray[17];
  right = l;
}

// The same network with the subkeys taken from 17 down to 0, which undoes Encipher; no inverse of
// the round function is needed.
inline void TBlowfish::Decipher(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left ^ PArray[17], r = right;
  r = (r ^ PArray[16]) ^ TN_BF_F(l);
  l = (l ^ PArray[15]) ^ TN_BF_F(r);
  r = (r ^ PArray[14]) ^ TN_BF_F(l);
  l = (l ^ PArray[13]) ^ TN_BF_F(r);
  r = (r ^ PArray[12]) ^ TN_BF_F(l);
  l = (l ^ PArray[11]) ^ TN_BF_F(r);
  r = (r ^ PArray[10]) ^ TN_BF_F(l);
  l = (l ^ PArray[9]) ^ TN_BF_F(r);
  r = (r ^ PArray[8]) ^ TN_BF_F(l);
  l = (l ^ PArray[7]) ^ TN_BF_F(r);
  r = (r ^ PArray[6]) ^ TN_BF_F(l);
  l = (l ^ PArray[5]) ^ TN_BF_F(r);
  r = (r ^ PArray[4]) ^ TN_BF_F(l);
  l = (l ^ PArray[3]) ^ TN_BF_F(r);
  r = (r ^ PArray[2]) ^ TN_BF_F(l);
  l = (l ^ PArray[1]) ^ TN_BF_F(r);
  left = r ^ PArray[0];
  right = l;
}

// Several independent blocks deciphered round by round together: one block's rounds
// form a chain of dependent lookups, so interleaving keeps the processor busy.
template <int Lanes>
void TBlowfish::DecipherLanes(const std::uint8_t* in, std::uint8_t* out) const {
  // All lanes are loaded before any is stored, so in and out may be the same buffer.
  std::uint32_t l[Lanes], r[Lanes];
#pragma GCC unroll 8
  for (int k = 0; k < Lanes; ++k) {
    l[k] = LoadBigEndian(in + 8 * k) ^ PArray[17];
    r[k] = LoadBigEndian(in + 8 * k + 4);
  }
#pragma GCC unroll 8
  // Eight passes of two rounds: the first uses subkeys 16 and 15, the last 2 and 1. Subkeys 17 and
  // 0 are applied outside the loop.
  for (int round = 16; round >= 2; round -= 2) {
    const std::uint32_t p1 = PArray[round], p2 = PArray[round - 1];
#pragma GCC unroll 8
    for (int k = 0; k < Lanes; ++k) r[k] = (r[k] ^ p1) ^ TN_BF_F(l[k]);
#pragma GCC unroll 8
    for (int k = 0; k < Lanes; ++k) l[k] = (l[k] ^ p2) ^ TN_BF_F(r[k]);
  }
#pragma GCC unroll 8
  for (int k = 0; k < Lanes; ++k) {
    // The right half is stored first, matching the swap at the end of Decipher.
    StoreBigEndian(out + 8 * k, r[k] ^ PArray[0]);
    StoreBigEndian(out + 8 * k + 4, l[k]);
  }
}

#undef TN_BF_F

void TBlowfish::SetKey(const void* keyBuffer, std::int32_t sizeBits) {
  const auto* key = static_cast<const std::uint8_t*>(keyBuffer);
  // Only whole bytes count: 44 bits give a 5-byte key and the last four bits are ignored. A zero n
  // must not get past the check below, as the key index is taken modulo n.
  const std::size_t n = sizeBits > 0 ? static_cast<std::size_t>(sizeBits) / 8 : 0;
  if (n == 0) {
    // Four bits make no key byte.
    Wipe();
    throw ECipher("Invalid key size");
  }
  // Starting from the constants keeps any earlier key out of the new schedule.
  std::memcpy(SBox, blowfish_tables::kInitialSBox, sizeof SBox);
  std::memcpy(PArray, blowfish_tables::kInitialPArray, sizeof PArray);
  std::size_t j = 0;
  // The key repeats cyclically over the 72 subkey bytes. With a 5-byte key, the first subkey takes
  // bytes 0, 1, 2, 3 and the second takes 4, 0, 1, 2.
  for (auto& subkey : PArray) {
    std::uint32_t word = 0;
    for (int b = 0; b < 4; ++b) {
      word = (word << 8) | key[j];
      j = (j + 1) % n;
    }
    subkey ^= word;
  }
  // One block, starting at zero, is encrypted over and over, and each result replaces the next two
  // table entries. Later steps already use the replaced entries, so subkeys must come before boxes
  // and nothing can be reordered. That makes 9 + 4 * 128 = 521 encryptions per key.
  std::uint32_t l = 0, r = 0;
  for (int k = 0; k < 18; k += 2) {
    Encipher(l, r);
    PArray[k] = l;
    PArray[k + 1] = r;
  }
  for (auto& box : SBox)
    for (int k = 0; k < 256; k += 2) {
      Encipher(l, r);
      box[k] = l;
      box[k + 1] = r;
    }
}

void TBlowfish::EncryptBlock(const void* inBuffer, void* outBuffer) {
  CheckInitialized();
  const auto* in = static_cast<const std::uint8_t*>(inBuffer);
  auto* out = static_cast<std::uint8_t*>(outBuffer);
  // Both words are loaded before anything is stored, which is what makes in-place use possible.
  std::uint32_t l = LoadBigEndian(in), r = LoadBigEndian(in + 4);
  Encipher(l, r);
  StoreBigEndian(out, l);
  StoreBigEndian(out + 4, r);
}

void TBlowfish::DecryptBlock(const void* inBuffer, void* outBuffer) {
  CheckInitialized();
  const auto* in = static_cast<const std::uint8_t*>(inBuffer);
  auto* out = static_cast<std::uint8_t*>(outBuffer);
  std::uint32_t l = LoadBigEndian(in), r = LoadBigEndian(in + 4);
  Decipher(l, r);
  StoreBigEndian(out, l);
  StoreBigEndian(out + 4, r);
}

void TBlowfish::EncryptCBC(const void* inBuffer, void* outBuffer, std::size_t size) {
  CheckInitialized();
  const auto* in = static_cast<const std::uint8_t*>(inBuffer);
  auto* out = static_cast<std::uint8_t*>(outBuffer);
  std::uint32_t l = LoadBigEndian(Chain), r = LoadBigEndian(Chain + 4);
  for (std::size_t n = size / 8; n != 0; --n, in += 8, out += 8) {
    l ^= LoadBigEndian(in);
    r ^= LoadBigEndian(in + 4);
    Encipher(l, r);
    StoreBigEndian(out, l);
    StoreBigEndian(out + 4, r);
  }
  // The chain has to be back in Chain before KeystreamTail encrypts it. With fewer than 8 bytes
  // the loop does not run and the same value is written back.
  StoreBigEndian(Chain, l);
  StoreBigEndian(Chain + 4, r);
  KeystreamTail(in, out, size % 8);
}

void TBlowfish::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  CheckInitialized();
  // The groups of 8 from DecryptCBC go through as two fours; a group of 7 becomes one four and
  // three singles.
  for (; count >= 4; count -= 4, in += 32, out += 32) DecipherLanes<4>(in, out);
  for (; count != 0; --count, in += 8, out += 8) DecipherLanes<1>(in, out);
}

namespace {

struct KnownAnswer {
  std::uint8_t key[8], plain[8], cipher[8];
};

const KnownAnswer kKnownAnswers[2] = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0x4E, 0xF9, 0x97, 0x45, 0x61, 0x98, 0xDD, 0x78}},
    {{0x7C, 0xA1, 0x10, 0x45, 0x4A, 0x1A, 0x6E, 0x57},
     {0x01, 0xA1, 0xD6, 0xD0, 0x39, 0x77, 0x67, 0x42},
     {0x59, 0xC6, 0x82, 0x45, 0xEB, 0x05, 0x28, 0x2B}},
};

}  // namespace

// Checks both directions of each known answer on the bare block operations, so the IV made by Init
// has no effect on the outcome. The cast relies on Class() creating a TBlowfish.
bool TBlowfish::SelfTest() {
  std::unique_ptr<TCipher> object = Class().Create();
  auto& cipher = static_cast<TBlowfish&>(*object);
  bool ok = true;
  for (const KnownAnswer& answer : kKnownAnswers) {
    cipher.Wipe();
    cipher.Init(answer.key, 64, nullptr);
    std::uint8_t block[8];
    cipher.EncryptBlock(answer.plain, block);
    ok = ok && std::memcmp(block, answer.cipher, 8) == 0;
    cipher.Reset();
    cipher.DecryptBlock(answer.cipher, block);
    ok = ok && std::memcmp(block, answer.plain, 8) == 0;
  }
  cipher.Wipe();
  return ok;
}

}  // namespace tn
