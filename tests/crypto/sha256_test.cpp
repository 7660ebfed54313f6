#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "crypto/sha256.h"
#include "random_bytes.h"
#include "sha256_compress.h"

namespace {

std::string OurDigest(const std::string& message) {
  tn::TSha256 hash;
  std::string digest(32, '\0');
  hash.Init();
  hash.UpdateText(message);
  hash.Final(digest.data());
  return digest;
}

std::string ReferenceDigest(const std::string& message) {
  std::string digest(32, '\0');
  SHA256(U(message), message.size(), U(digest));
  return digest;
}

std::vector<std::size_t> MessageLengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 100; ++n) lengths.push_back(n);
  for (std::size_t n : {8191u, 8192u, 8193u, 65536u}) lengths.push_back(n);
  return lengths;
}

// Both compression functions must agree with the reference wherever this processor can
// run them: the SHA instructions and the portable code that stands in for them. The
// parameter says whether the instructions are asked for.
class Sha256Paths : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !tn::sha256_detail::ShaExtensionCompress())
      GTEST_SKIP() << "not supported by this processor";
    tn::TSha256::UseShaExtension(GetParam());
    ASSERT_EQ(tn::TSha256::UsesShaExtension(), GetParam());
  }
  void TearDown() override { tn::TSha256::UseShaExtension(true); }
};

TEST_P(Sha256Paths, MatchesLibcryptoForEveryLength) {
  for (std::size_t length : MessageLengths()) {
    const std::string message = RandomBytes(length, static_cast<std::uint32_t>(length));
    EXPECT_EQ(OurDigest(message), ReferenceDigest(message)) << "length " << length;
  }
}

TEST_P(Sha256Paths, PiecesOfAnySizeGiveTheSameDigest) {
  const std::string message = RandomBytes(20000, 7);
  std::mt19937 generator(11);
  for (int trial = 0; trial < 20; ++trial) {
    tn::TSha256 hash;
    hash.Init();
    std::size_t at = 0;
    while (at < message.size()) {
      std::size_t piece = std::min<std::size_t>(generator() % 200, message.size() - at);
      hash.Update(message.data() + at, piece);  // includes pieces of size 0
      at += piece;
    }
    std::string digest(32, '\0');
    hash.Final(digest.data());
    EXPECT_EQ(digest, ReferenceDigest(message));
  }
}

TEST_P(Sha256Paths, SelfTestPasses) { EXPECT_TRUE(tn::TSha256::SelfTest()); }

// Whole blocks reach the compression function in runs of every count from 1 to 9, at
// every offset in memory: its loop over blocks must not lean on alignment or a count.
TEST_P(Sha256Paths, RunsOfBlocksAtAnyAlignment) {
  const std::string message = RandomBytes(9 * 64 + 16, 5);
  for (std::size_t offset = 0; offset < 16; offset += 3) {
    for (std::size_t blocks = 1; blocks <= 9; ++blocks) {
      const std::string part = message.substr(offset, blocks * 64);
      tn::TSha256 hash;
      hash.Init();
      hash.Update(message.data() + offset, blocks * 64);
      std::string digest(32, '\0');
      hash.Final(digest.data());
      EXPECT_EQ(digest, ReferenceDigest(part)) << blocks << " blocks at offset " << offset;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Compression, Sha256Paths, testing::Bool(),
                         [](const auto& info) { return info.param ? "ShaExtension" : "Portable"; });

// Switching the extension off is what measurements do: the hash must go on giving the
// right digests from the portable path, and switching it on must restore it.
TEST(Sha256, SwitchingTheShaExtensionOffAndOn) {
  const std::string message = RandomBytes(1000, 9);
  tn::TSha256::UseShaExtension(false);
  EXPECT_FALSE(tn::TSha256::UsesShaExtension());
  EXPECT_EQ(OurDigest(message), ReferenceDigest(message));
  tn::TSha256::UseShaExtension(true);
  const bool processorHasIt = tn::sha256_detail::ShaExtensionCompress() != nullptr;
  EXPECT_EQ(tn::TSha256::UsesShaExtension(), processorHasIt);
  EXPECT_EQ(OurDigest(message), ReferenceDigest(message));
}

void ExpectNotInitialized(const std::function<void()>& action) {
  try {
    action();
    FAIL() << "no error raised";
  } catch (const tn::EHash& e) {
    EXPECT_EQ(e.Message(), "Hash not initialized");
    EXPECT_STREQ(e.ClassName(), "EHash");
  }
}

TEST(Sha256, UpdateAndFinalNeedInit) {
  tn::TSha256 hash;
  unsigned char digest[32];
  ExpectNotInitialized([&] { hash.Update("x", 1); });
  ExpectNotInitialized([&] { hash.Final(digest); });
  hash.Init();
  hash.Final(digest);
  EXPECT_FALSE(hash.Initialized());
  ExpectNotInitialized([&] { hash.Update("x", 1); });
  ExpectNotInitialized([&] { hash.Final(digest); });
}

TEST(Sha256, InitDiscardsAComputationInProgress) {
  tn::TSha256 hash;
  hash.Init();
  hash.UpdateText(RandomBytes(100, 3));  // leaves a partial block behind
  hash.Init();
  hash.UpdateText("abc");
  std::string digest(32, '\0');
  hash.Final(digest.data());
  EXPECT_EQ(digest, ReferenceDigest("abc"));
}

TEST(Sha256, ClassIsAskedAndInstantiatedWithoutAnInstance) {
  const tn::THashClass& cls = tn::TSha256::Class();
  EXPECT_EQ(cls.AlgorithmId(), 16);
  EXPECT_EQ(cls.AlgorithmName(), "SHA256");
  EXPECT_EQ(cls.DigestBits(), 256);
  EXPECT_TRUE(cls.SelfTest());

  const tn::THashClass& base = tn::THash::Class();
  EXPECT_EQ(base.AlgorithmId(), -1);
  EXPECT_EQ(base.AlgorithmName(), "");
  EXPECT_EQ(base.DigestBits(), -1);
  EXPECT_FALSE(base.SelfTest());

  std::unique_ptr<tn::THash> hash = cls.Create();
  EXPECT_EQ(&hash->ClassType(), &cls);
  EXPECT_FALSE(hash->Initialized());
  std::string digest(32, '\0');
  hash->Init();
  hash->UpdateText("");  // feeds nothing
  hash->Final(digest.data());
  EXPECT_EQ(digest, ReferenceDigest(""));
}

}  // namespace
