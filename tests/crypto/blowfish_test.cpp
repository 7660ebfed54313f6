/*
 * Compares single blocks enciphered by TBlowfish with libcrypto's Blowfish, then checks the rules
 * around the key: which sizes Init takes, what a failed Init or a Wipe leaves behind, and that
 * block operations refuse to run without a key. The last test goes through the class objects,
 * which answer questions about an algorithm and create instances of it. Keys and blocks come from
 * RandomBytes with fixed second arguments, and expected blocks from ReferenceEncipher.
 */
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstring>
#include <functional>
#include <string>

#include "crypto/blowfish.h"
#include "random_bytes.h"

namespace {

using Block = std::array<unsigned char, 8>;

// Builds the key schedule anew on each call, so the expected block depends on nothing but the key
// and the plain block passed in.
Block ReferenceEncipher(const std::string& key, const Block& plain) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), U(key));
  Block out;
  BF_ecb_encrypt(plain.data(), out.data(), &schedule, BF_ENCRYPT);
  return out;
}

// Copies eight bytes whatever the string's length, so the caller must pass at least that many.
Block BlockOf(const std::string& bytes) {
  Block b;
  std::memcpy(b.data(), bytes.data(), 8);
  return b;
}

TEST(Blowfish, SelfTestPasses) { EXPECT_TRUE(tn::TBlowfish::SelfTest()); }

// Every whole-byte key size from 8 to 448 bits, random keys and blocks.
TEST(Blowfish, BlocksMatchLibcryptoForEveryKeySize) {
  for (int bytes = 1; bytes <= 56; ++bytes) {
    const std::string key = RandomBytes(bytes, 100 + bytes);
    tn::TBlowfish cipher;
    cipher.Init(key.data(), bytes * 8, nullptr);
    for (int trial = 0; trial < 4; ++trial) {
      const Block plain = BlockOf(RandomBytes(8, bytes * 10 + trial));
      const Block expected = ReferenceEncipher(key, plain);
      // The cipher works in place on this copy; plain must stay intact as the value that
      // decryption has to restore.
      Block block = plain;
      cipher.EncryptBlock(block.data(), block.data());  // in place
      EXPECT_EQ(block, expected) << "key bytes " << bytes;
      cipher.DecryptBlock(block.data(), block.data());
      EXPECT_EQ(block, plain) << "key bytes " << bytes;
    }
  }
}

// Twelve bits hold 12 / 8 = 1 whole byte, so the second key byte must have no influence: the
// result equals that of an 8-bit key and of libcrypto with the first byte alone.
TEST(Blowfish, BitsBeyondAWholeByteAreIgnored) {
  const std::string key = RandomBytes(2, 5);
  const Block plain = BlockOf(RandomBytes(8, 6));
  tn::TBlowfish twelve, eight;
  twelve.Init(key.data(), 12, nullptr);
  eight.Init(key.data(), 8, nullptr);
  Block a, b;
  twelve.EncryptBlock(plain.data(), a.data());
  eight.EncryptBlock(plain.data(), b.data());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, ReferenceEncipher(key.substr(0, 1), plain));
}

TEST(Blowfish, KeySizeIsChecked) {
  // 57 bytes cover the largest size tried, 452 bits or 56.5 bytes, so Init has real key bytes to
  // read even if it wrongly accepted that size.
  const std::string key = RandomBytes(57, 1);
  struct Case {
    std::int32_t bits;
    bool accepted;
  };
  // The limits count in bits, before rounding to bytes: 449 is refused although it holds the same
  // 56 whole bytes as 448, and 7 because it holds none. Between the limits a size need not be a
  // multiple of 8, so 20 passes.
  const Case cases[] = {{0, false}, {-8, false}, {7, false},  {449, false}, {452, false},
                        {4, false}, {8, true},   {256, true}, {448, true},  {20, true}};
  for (const Case& c : cases) {
    tn::TBlowfish cipher;
    cipher.Init(key.data(), 64, nullptr);  // a keyed object is wiped by a failing Init
    if (c.accepted) {
      EXPECT_NO_THROW(cipher.Init(key.data(), c.bits, nullptr)) << c.bits;
      EXPECT_TRUE(cipher.Initialized());
      continue;
    }
    try {
      cipher.Init(key.data(), c.bits, nullptr);
      // ADD_FAILURE records the failure without throwing, so the checks below still run for this
      // size.
      ADD_FAILURE() << c.bits << " bits accepted";
    } catch (const tn::ECipher& e) {
      EXPECT_EQ(e.Message(), "Invalid key size") << c.bits;
      EXPECT_STREQ(e.ClassName(), "ECipher");
    }
    // The Init with 64 bits succeeded before, so this shows that the failing one took the earlier
    // key away instead of leaving it usable.
    EXPECT_FALSE(cipher.Initialized()) << c.bits;
    unsigned char block[8] = {};
    EXPECT_THROW(cipher.EncryptBlock(block, block), tn::EBlockCipher);
  }
}

TEST(Blowfish, EveryBlockOperationNeedsAKey) {
  tn::TBlowfish cipher;
  unsigned char in[16] = {1, 2, 3}, out[16] = {};
  // The operations share one cipher and one output buffer by reference, and the list runs twice,
  // so an operation that keyed the cipher or wrote output would disturb those after it.
  const std::function<void()> operations[] = {
      [&] { cipher.EncryptBlock(in, out); },
      [&] { cipher.DecryptBlock(in, out); },
      [&] { cipher.Reset(); },
      [&] { cipher.SetIV(in); },
      [&] { cipher.GetChain(out); },
      [&] { cipher.EncryptCBC(in, out, 16); },
      [&] { cipher.DecryptCBC(in, out, 16); },
      [&] { cipher.EncryptCFB8(in, out, 16); },
      [&] { cipher.DecryptCFB8(in, out, 16); },
      [&] { cipher.EncryptCFBBlock(in, out, 16); },
      [&] { cipher.DecryptCFBBlock(in, out, 16); },
      [&] { cipher.EncryptOFB(in, out, 16); },
      [&] { cipher.DecryptOFB(in, out, 16); },
      [&] { cipher.EncryptCTR(in, out, 16); },
      [&] { cipher.DecryptCTR(in, out, 16); },
      [&] { cipher.Encrypt(in, out, 3); },
      [&] { cipher.Decrypt(in, out, 3); },
  };
  const std::string key = RandomBytes(32, 2);
  for (int state = 0; state < 2; ++state) {
    if (state == 1) {  // after a Wipe, as before the first Init
      cipher.Init(key.data(), 256, nullptr);
      cipher.Wipe();
    }
    for (std::size_t i = 0; i < std::size(operations); ++i) {
      try {
        operations[i]();
        ADD_FAILURE() << "operation " << i << " ran without a key";
      } catch (const tn::EBlockCipher& e) {
        EXPECT_EQ(e.Message(), "Cipher not initialized");
        EXPECT_STREQ(e.ClassName(), "EBlockCipher");
      }
      // The buffer is not cleared between operations, so the assertion ends the test at the first
      // stray byte; otherwise later operations would be blamed for it too.
      for (unsigned char b : out) ASSERT_EQ(b, 0) << "operation " << i << " wrote output";
    }
  }
}

TEST(Blowfish, ClassIsAskedAndInstantiatedWithoutAnInstance) {
  struct Expected {
    const tn::TCipherClass& cls;
    int id;
    const char* name;
    int maxKeyBits;
    int blockBits;
    bool selfTest;
  };
  // The base classes can be asked and instantiated as well: -1 and an empty name mean that the
  // class has no answer of its own. The 64-bit block class adds the block size, and TBlowfish
  // fills in the rest.
  const Expected table[] = {
      {tn::TCipher::Class(), -1, "", -1, -1, false},
      {tn::TBlockCipher::Class(), -1, "", -1, -1, false},
      {tn::TBlockCipher64::Class(), -1, "", -1, 64, false},
      {tn::TBlowfish::Class(), 32, "Blowfish", 448, 64, true},
  };
  for (const Expected& e : table) {
    EXPECT_EQ(e.cls.AlgorithmId(), e.id) << e.name;
    EXPECT_EQ(e.cls.AlgorithmName(), e.name);
    EXPECT_EQ(e.cls.MaxKeyBits(), e.maxKeyBits) << e.name;
    EXPECT_EQ(e.cls.BlockBits(), e.blockBits) << e.name;
    EXPECT_EQ(e.cls.SelfTest(), e.selfTest) << e.name;
    std::unique_ptr<tn::TCipher> object = e.cls.Create();
    // Addresses are compared, so the object must refer to the very class object that created it,
    // not to an equal copy.
    EXPECT_EQ(&object->ClassType(), &e.cls) << e.name;
    EXPECT_FALSE(object->Initialized());
  }

  // An object made through the class reference works like any other.
  std::unique_ptr<tn::TCipher> object = tn::TBlowfish::Class().Create();
  // Create returns the general cipher type; the reference cast throws if the object is not a block
  // cipher.
  auto& cipher = dynamic_cast<tn::TBlockCipher&>(*object);
  EXPECT_EQ(cipher.Mode, tn::ChainingMode::CBC);
  const std::string key = RandomBytes(32, 9);
  const Block plain = BlockOf(RandomBytes(8, 10));
  cipher.Init(key.data(), 256, nullptr);
  Block out;
  cipher.EncryptBlock(plain.data(), out.data());
  EXPECT_EQ(out, ReferenceEncipher(key, plain));
}

}  // namespace
