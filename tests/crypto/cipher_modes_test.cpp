/*
 * Checks the five chaining modes of TBlowfish against results computed with libcrypto, and the
 * chain, the eight bytes that link one block or call to the next. The Modes tests run once for
 * each mode and take their expected text from Reference. The Keyed tests share a key and a
 * libcrypto schedule made from it, and read the chain through GetChain after each step. A cipher
 * gets its mode and key first; Reset then takes the chain back to the initialisation vector, which
 * has to happen before a text just encrypted can be decrypted with the same object.
 */
#include <gtest/gtest.h>
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "random_bytes.h"

namespace {

using tn::ChainingMode;

// Enciphers the eight bytes at block and leaves them unchanged. There is no decrypting
// counterpart, because the modes built on it XOR the data with enciphered chain bytes in both
// directions.
std::string Ecb(const BF_KEY& schedule, const unsigned char* block) {
  std::string out(8, '\0');
  BF_ecb_encrypt(block, U(out), &schedule, BF_ENCRYPT);
  return out;
}

// A byte that wraps to 0 carries into the one before it: 00 FF at the end becomes 01 00. Eight FF
// bytes become eight zeros, and the loop stops at the front with the last carry dropped.
void IncrementBigEndian(unsigned char* counter) {
  for (int i = 7; i >= 0 && ++counter[i] == 0; --i) {
  }
}

// The modes as libcrypto computes them; where it has no routine (CTR with a 64-bit
// counter, 8-bit CFB, the trailing bytes of CBC) they are built from its block cipher.
std::string Reference(ChainingMode mode, bool encrypt, const std::string& key, const std::string& ivText,
                      const std::string& in) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), U(key));
  unsigned char iv[8];
  std::memcpy(iv, ivText.data(), 8);
  std::string out(in.size(), '\0');
  const int direction = encrypt ? BF_ENCRYPT : BF_DECRYPT;
  int num = 0;
  switch (mode) {
    case ChainingMode::CBC: {
      // For 20 bytes this gives 16, leaving a tail of 4. The CBC routine leaves the last
      // ciphertext block in iv, so it has to run before the tail is XORed with the enciphered iv.
      // A message of under eight bytes skips it and uses the initialisation vector itself.
      const std::size_t whole = in.size() / 8 * 8;
      if (whole) BF_cbc_encrypt(U(in), U(out), static_cast<long>(whole), &schedule, iv, direction);
      if (whole < in.size()) {
        const std::string k = Ecb(schedule, iv);
        for (std::size_t i = whole; i < in.size(); ++i) out[i] = in[i] ^ k[i - whole];
      }
      break;
    }
    case ChainingMode::CFBBlock:
      BF_cfb64_encrypt(U(in), U(out), static_cast<long>(in.size()), &schedule, iv, &num, direction);
      break;
    case ChainingMode::OFB:
      // Takes no direction, since the key stream does not depend on the data and the same XOR
      // encrypts and decrypts.
      BF_ofb64_encrypt(U(in), U(out), static_cast<long>(in.size()), &schedule, iv, &num);
      break;
    case ChainingMode::CTR:
      for (std::size_t i = 0; i < in.size(); i += 8) {
        // The key block is taken before the counter moves on, so the first block uses the vector
        // as given.
        const std::string k = Ecb(schedule, iv);
        IncrementBigEndian(iv);
        for (std::size_t j = i; j < std::min(in.size(), i + 8); ++j) out[j] = in[j] ^ k[j - i];
      }
      break;
    case ChainingMode::CFB8:
      for (std::size_t i = 0; i < in.size(); ++i) {
        // One enciphered chain yields one key byte. The chain then shifts left by a byte and takes
        // in the ciphertext byte, which is the output when encrypting and the input when
        // decrypting.
        out[i] = static_cast<char>(in[i] ^ Ecb(schedule, iv)[0]);
        std::memmove(iv, iv + 1, 7);
        iv[7] = static_cast<unsigned char>(encrypt ? out[i] : in[i]);
      }
      break;
  }
  return out;
}

// The names label failures and also become part of the test names, where googletest accepts
// letters, digits and underscores but not the fallback's question mark.
const char* Name(ChainingMode mode) {
  switch (mode) {
    case ChainingMode::CBC: return "CBC";
    case ChainingMode::CFB8: return "CFB8";
    case ChainingMode::CFBBlock: return "CFBBlock";
    case ChainingMode::OFB: return "OFB";
    case ChainingMode::CTR: return "CTR";
  }
  return "?";
}

std::vector<std::size_t> MessageLengths() {
  std::vector<std::size_t> lengths;
  // Lengths 0 to 100 meet each possible tail of 0 to 7 bytes many times, including messages
  // shorter than a block; the long ones add sizes just below, at and above a power of two.
  for (std::size_t n = 0; n <= 100; ++n) lengths.push_back(n);
  for (std::size_t n : {8191u, 8192u, 8193u, 65536u}) lengths.push_back(n);
  return lengths;
}

class Modes : public testing::TestWithParam<ChainingMode> {};

TEST_P(Modes, MatchLibcryptoForEveryLengthAndKeySize) {
  const ChainingMode mode = GetParam();
  for (std::size_t length : MessageLengths()) {
    const auto seed = static_cast<std::uint32_t>(length * 7 + static_cast<int>(mode));
    // The key length follows from the seed and stays within 1 to 56 bytes: a seed of 700 gives 1 +
    // 700 % 56 = 29 bytes.
    const std::string key = RandomBytes(1 + seed % 56, seed);  // 8 to 448 bits
    const std::string iv = RandomBytes(8, seed + 1);
    const std::string plain = RandomBytes(length, seed + 2);

    tn::TBlowfish cipher;
    cipher.Mode = mode;
    cipher.Init(key.data(), static_cast<std::int32_t>(key.size() * 8), iv.data());
    std::string text = plain;
    cipher.Encrypt(text.data(), text.data(), text.size());  // in place
    ASSERT_EQ(text, Reference(mode, true, key, iv, plain)) << Name(mode) << " length " << length;

    const std::string encrypted = text;
    // Encryption moved the chain on; without going back to the vector, decryption would start from
    // the wrong chain.
    cipher.Reset();
    std::string decrypted(length, '\0');
    cipher.Decrypt(encrypted.data(), decrypted.data(), length);  // separate buffers
    ASSERT_EQ(decrypted, plain) << Name(mode) << " length " << length;
    // Checks the reference itself: its decrypting direction has to undo the ciphertext as well.
    ASSERT_EQ(Reference(mode, false, key, iv, encrypted), plain) << Name(mode) << " length " << length;
  }
}

// The chain carries from call to call: pieces of whole blocks and a last short one give
// what one call gives (any pieces at all in 8-bit feedback).
TEST_P(Modes, PiecesContinueTheChain) {
  const ChainingMode mode = GetParam();
  const std::string key = RandomBytes(32, 1), iv = RandomBytes(8, 2);
  const std::string plain = RandomBytes(220, 3);
  // The pieces add up to 20, 220 and 220 bytes. Just the last is not a multiple of 8, and the
  // empty ones must leave the chain alone. 8-bit feedback has no block boundary to respect, so it
  // also gets pieces such as 3, 1 and 5.
  std::vector<std::vector<std::size_t>> splits = {{8, 8, 4}, {0, 16, 0, 200, 4}, {64, 8, 8, 136, 4}};
  if (mode == ChainingMode::CFB8) splits.push_back({3, 1, 5, 100, 0, 111});
  for (const auto& split : splits) {
    std::size_t total = 0;
    for (std::size_t piece : split) total += piece;
    const std::string message = plain.substr(0, total);

    tn::TBlowfish whole, pieces;
    whole.Mode = pieces.Mode = mode;
    // Both ciphers start from the same key and vector, so a difference in the results can come
    // from the splitting alone.
    whole.Init(key.data(), 256, iv.data());
    pieces.Init(key.data(), 256, iv.data());
    std::string expected = message, actual = message;
    whole.Encrypt(expected.data(), expected.data(), expected.size());
    std::size_t at = 0;
    for (std::size_t piece : split) {
      pieces.Encrypt(actual.data() + at, actual.data() + at, piece);
      at += piece;
    }
    EXPECT_EQ(actual, expected) << Name(mode) << " in " << split.size() << " pieces";
  }
}

INSTANTIATE_TEST_SUITE_P(Blowfish, Modes,
                         testing::Values(ChainingMode::CBC, ChainingMode::CFB8, ChainingMode::CFBBlock,
                                         ChainingMode::OFB, ChainingMode::CTR),
                         [](const auto& info) { return Name(info.param); });

// SetUp runs before each test. The schedule matches a cipher keyed with all 256 bits of key, so
// expected values from Ecb hold for that size and not for a shorter one.
class Keyed : public testing::Test {
 protected:
  void SetUp() override {
    key = RandomBytes(32, 21);
    BF_set_key(&schedule, 32, U(key));
  }
  std::string Chain(tn::TBlowfish& cipher) {
    std::string chain(8, '\0');
    cipher.GetChain(chain.data());
    return chain;
  }
  std::string key;
  BF_KEY schedule;
};

TEST_F(Keyed, InitialisationVector) {
  tn::TBlowfish cipher;
  cipher.Init(key.data(), 256, nullptr);
  const unsigned char zero[8] = {};
  EXPECT_EQ(Chain(cipher), Ecb(schedule, zero));  // E(0) under the new key

  const std::string iv = RandomBytes(8, 22);
  cipher.Init(key.data(), 256, iv.data());
  // A vector that is passed in becomes the chain as it stands; it is not enciphered like the zero
  // block used for a null vector.
  EXPECT_EQ(Chain(cipher), iv);

  const std::string other = RandomBytes(8, 23);
  cipher.SetIV(other.data());
  EXPECT_EQ(Chain(cipher), other);
}

TEST_F(Keyed, CbcChainAndReset) {
  tn::TBlowfish cipher;
  const std::string iv = RandomBytes(8, 24), plain = RandomBytes(40, 25);
  cipher.Init(key.data(), 256, iv.data());

  std::string text = plain;
  cipher.EncryptCBC(text.data(), text.data(), 0);  // nothing at all changes
  EXPECT_EQ(Chain(cipher), iv);

  cipher.EncryptCBC(text.data(), text.data(), text.size());
  EXPECT_EQ(Chain(cipher), text.substr(32, 8));  // the last ciphertext block
  cipher.Reset();
  EXPECT_EQ(Chain(cipher), iv);
  // Decrypting in place overwrites ciphertext blocks that the following blocks still need for
  // chaining, so this also checks that the cipher keeps them long enough.
  cipher.DecryptCBC(text.data(), text.data(), text.size());
  EXPECT_EQ(text, plain);

  // A short tail leaves the enciphered chain behind, for the next call to continue.
  cipher.Reset();
  std::string tail = plain.substr(0, 5);
  cipher.EncryptCBC(tail.data(), tail.data(), 5);
  EXPECT_EQ(Chain(cipher), Ecb(schedule, U(iv)));
}

TEST_F(Keyed, CounterWrapsToZero) {
  tn::TBlowfish cipher;
  const std::string allOnes(8, '\xFF');
  cipher.Mode = ChainingMode::CTR;
  cipher.Init(key.data(), 256, allOnes.data());
  // Zero bytes make the output equal to the key stream, so each half can be compared directly with
  // an enciphered counter. The counter goes from all ones to 0 and stands at 1 after two blocks.
  std::string text(16, '\0');
  cipher.Encrypt(text.data(), text.data(), 16);
  const unsigned char zero[8] = {};
  EXPECT_EQ(text.substr(0, 8), Ecb(schedule, U(allOnes)));
  EXPECT_EQ(text.substr(8, 8), Ecb(schedule, zero));
  EXPECT_EQ(Chain(cipher), std::string("\0\0\0\0\0\0\0\1", 8));
}

TEST_F(Keyed, ModeSurvivesWipeAndInit) {
  tn::TBlowfish cipher;
  cipher.Mode = ChainingMode::OFB;
  cipher.Init(key.data(), 256, nullptr);
  cipher.Wipe();
  EXPECT_EQ(cipher.Mode, ChainingMode::OFB);
  cipher.Init(key.data(), 128, nullptr);
  EXPECT_EQ(cipher.Mode, ChainingMode::OFB);
}

TEST_F(Keyed, TextIsEightBitFeedbackInBase64WhateverTheMode) {
  const std::string iv = RandomBytes(8, 26);
  const std::string message = "A memo with a password: hunter2";
  tn::TBlowfish cipher;
  // A mode other than CFB8 is set on purpose: if EncryptText followed Mode, its result would
  // differ from the CFB8 reference below.
  cipher.Mode = ChainingMode::CTR;
  cipher.Init(key.data(), 256, iv.data());
  const std::string text = cipher.EncryptText(message);

  std::string expected = Reference(ChainingMode::CFB8, true, key, iv, message);
  // The 31 bytes of the message need 4 * 11 = 44 characters and a NUL, which fit into 64.
  unsigned char encoded[64];
  const int n = EVP_EncodeBlock(encoded, U(expected), static_cast<int>(expected.size()));
  EXPECT_EQ(text, std::string(reinterpret_cast<char*>(encoded), n));

  cipher.Reset();
  EXPECT_EQ(cipher.DecryptText(text), message);
}

}  // namespace
