/*
 * Checks the encrypted container against a second implementation in both directions: what the
 * reference makes is read, and what is written the reference opens. Sixteen bytes, salt and then
 * vector, stand before a ciphertext as long as the text. Read and Write give their container
 * streams away, learn of the release through a bool, and then check that the shared StorageCipher
 * holds no key.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "crypto/blowfish.h"
#include "reference_container.h"
#include "runtime/error.h"
#include "storage/encrypted_container.h"

namespace {

// The same size and seed give the same bytes in each run, so a failure repeats; different seeds
// keep salt, vector and text apart.
std::string Random(std::size_t size, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(generator());
  return bytes;
}

// A memory stream that reports its own release, and can take only so many bytes.
class TrackedStream : public tn::TMemoryStream {
 public:
  TrackedStream(std::string bytes, bool& released)
      : tn::TMemoryStream(std::move(bytes)), released_(released) {}
  ~TrackedStream() override { released_ = true; }
  std::size_t Write(const void* buffer, std::size_t count) override {
    const auto size = static_cast<std::size_t>(Size());
    // Takes what still fits and reports the short count: with capacity 20 and 16 bytes held, a
    // write of 100 stores 4. The inner min keeps the unsigned subtraction from wrapping if the
    // stream already holds more than its capacity.
    return tn::TMemoryStream::Write(buffer, std::min(count, capacity - std::min(capacity, size)));
  }
  std::size_t capacity = SIZE_MAX;

 private:
  bool& released_;
};

// Asks the shared cipher in two ways, by its flag and by use: EncryptBlock must throw, so a key
// left behind cannot hide behind the flag.
void ExpectStorageCipherWiped() {
  unsigned char block[8] = {};
  EXPECT_FALSE(tn::StorageCipher().Initialized());
  EXPECT_THROW(tn::StorageCipher().EncryptBlock(block, block), tn::EBlockCipher);
}

std::string Read(const std::string& container, const std::string& passphrase) {
  bool released = false;
  tn::TMemoryStream plain;
  tn::ReadContainer(tn::StorageCipher(), passphrase, plain,
                    std::make_unique<TrackedStream>(container, released));
  EXPECT_TRUE(released);
  ExpectStorageCipherWiped();
  return plain.Bytes();
}

// The container as the target held it when the container released it.
class CopyOnRelease : public TrackedStream {
 public:
  CopyOnRelease(bool& released, std::string& copy) : TrackedStream("", released), copy_(copy) {}
  // The bytes are copied here because the base stream is still whole while this destructor runs.
  // The caller has no other way to them, since it gave the stream away.
  ~CopyOnRelease() override { copy_ = Bytes(); }

 private:
  std::string& copy_;
};

std::string Write(const std::string& plain, const std::string& passphrase) {
  std::string container;
  bool released = false;
  tn::TMemoryStream source(plain);
  tn::WriteContainer(tn::StorageCipher(), passphrase, std::make_unique<CopyOnRelease>(released, container),
                     source);
  EXPECT_TRUE(released);
  ExpectStorageCipherWiped();
  return container;
}

struct Case {
  std::string passphrase;
  std::size_t length;
};

class Containers : public testing::TestWithParam<Case> {};

TEST_P(Containers, ReadsWhatLibcryptoWrites) {
  const Case& c = GetParam();
  const std::string salt = Random(8, 1), vector = Random(8, 2);
  const std::string plain = Random(c.length, 3);
  EXPECT_EQ(Read(reference::MakeContainer(salt, vector, c.passphrase, plain), c.passphrase), plain);
}

// The text read at once and decrypted in place is the text piece by piece would give.
TEST_P(Containers, ReadsWhatLibcryptoWritesIntoOneBuffer) {
  const Case& c = GetParam();
  const std::string plain = Random(c.length, 11);
  tn::TMemoryStream text(std::string(100, 'x'));  // an earlier content goes
  tn::ReadContainerText(std::make_unique<tn::TMemoryStream>(
                            reference::MakeContainer(Random(8, 12), Random(8, 13), c.passphrase, plain)),
                        c.passphrase, text);
  EXPECT_EQ(text.Bytes(), plain);
  EXPECT_EQ(text.Position(), 0);
  ExpectStorageCipherWiped();
}

TEST_P(Containers, WritesWhatLibcryptoReads) {
  const Case& c = GetParam();
  const std::string plain = Random(c.length, 4);
  const std::string container = Write(plain, c.passphrase);
  ASSERT_EQ(container.size(), 16 + plain.size());  // nothing is added to the text
  EXPECT_EQ(reference::OpenContainer(container, c.passphrase), plain);
}

// Lengths around the eight-byte block: empty, under one block, exactly one, 21 as two blocks and 5
// bytes, then 8195 and 65536 for long texts with and without a partial block at the end.
INSTANTIATE_TEST_SUITE_P(PassphrasesAndLengths, Containers,
                         testing::Values(Case{"", 0}, Case{"", 13}, Case{"correct horse battery staple", 0},
                                         Case{"correct horse battery staple", 5}, Case{"p", 8}, Case{"p", 21},
                                         Case{"\xC3\xA4\xC3\xB6 passphrase bytes as typed", 8192 + 3},
                                         Case{"long", 65536}));

TEST(Container, EverySaveDrawsNewSaltAndVector) {
  const std::string plain = Random(100, 5);
  const std::string first = Write(plain, "secret"), second = Write(plain, "secret");
  EXPECT_EQ(first.size(), second.size());
  EXPECT_NE(first.substr(0, 8), second.substr(0, 8));
  EXPECT_NE(first.substr(8, 8), second.substr(8, 8));
  EXPECT_NE(first.substr(16), second.substr(16));
  EXPECT_EQ(Read(first, "secret"), plain);
  EXPECT_EQ(Read(second, "secret"), plain);
}

TEST(Container, FewerThanSixteenBytesRaiseTheReadErrorAndReleaseTheSource) {
  // These sizes end before, at and inside the second eight bytes, so a short salt and a short
  // vector are both met.
  for (std::size_t size : {0u, 7u, 8u, 15u}) {
    bool released = false;
    tn::TMemoryStream plain;
    try {
      tn::ReadContainer(tn::StorageCipher(), "x", plain,
                        std::make_unique<TrackedStream>(Random(size, 6), released));
      ADD_FAILURE() << size << " bytes accepted";
    } catch (const tn::EReadError& e) {
      EXPECT_EQ(e.Message(), "Stream read error");
    }
    EXPECT_TRUE(released) << size;
    ExpectStorageCipherWiped();
  }
  EXPECT_EQ(Read(Random(16, 7), "x"), "");  // sixteen bytes hold an empty text
}

TEST(Container, AChangedByteDamagesItsBlockAndOneByteOfTheNext) {
  const std::string plain = Random(64, 8);
  std::string container = Write(plain, "pass");
  const std::size_t changed = 16 + 8 * 3 + 2;  // byte 2 of ciphertext block 3
  // The index is 16 + 24 + 2 = 42. As in cipher block chaining, block 3 of the text (bytes 24 to
  // 31) comes out scrambled, and the changed byte is then XORed into block 4, so byte 34 differs
  // by just the flipped bit.
  container[changed] ^= 0x01;
  const std::string text = Read(container, "pass");
  ASSERT_EQ(text.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const bool inBlock = i / 8 == 3;
    const bool sameByteOfNext = i == 8 * 4 + 2;
    if (!inBlock && !sameByteOfNext) {
      EXPECT_EQ(text[i], plain[i]) << "byte " << i;
    }
  }
  EXPECT_NE(text.substr(24, 8), plain.substr(24, 8));
  EXPECT_EQ(static_cast<unsigned char>(text[34] ^ plain[34]), 0x01);
}

// A wrong passphrase raises no error: the read ends normally and gives bytes that are not the
// text.
TEST(Container, AWrongPassphraseGivesOtherBytes) {
  const std::string plain = Random(40, 9);
  EXPECT_NE(Read(Write(plain, "right"), "wrong"), plain);
}

TEST(Container, AFailedWriteReleasesTheTargetAndWipesTheCipher) {
  bool released = false;
  auto target = std::make_unique<TrackedStream>("", released);
  // Leaves room for the 16 leading bytes and 4 of the 100 that follow.
  target->capacity = 20;  // the disk fills up inside the ciphertext
  tn::TMemoryStream source(Random(100, 10));
  EXPECT_THROW(tn::WriteContainer(tn::StorageCipher(), "p", std::move(target), source), tn::EWriteError);
  EXPECT_TRUE(released);
  ExpectStorageCipherWiped();
}

TEST(Container, StorageCipherIsOneBlowfishObject) {
  // The same address from both calls is what lets ExpectStorageCipherWiped look at the very object
  // the helpers passed in.
  EXPECT_EQ(&tn::StorageCipher(), &tn::StorageCipher());
  EXPECT_EQ(&tn::StorageCipher().ClassType(), &tn::TBlowfish::Class());
}

}  // namespace
