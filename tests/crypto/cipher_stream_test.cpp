/*
 * Random plain text goes through the cipher from one memory stream to another, and the result is
 * compared with a single in-memory Encrypt call under the same key and initial vector, then
 * decrypted back. The streams note the size of each request, which shows how the work is cut into
 * pieces, and the target can run out of room. A source that ends early must lower the returned
 * count, while a target that takes too little must raise an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "random_bytes.h"
#include "runtime/error.h"
#include "runtime/stream.h"

namespace {

// A memory stream that records the sizes asked for, and can refuse to take more than
// a given number of bytes, as a full disk does.
class RecordingStream : public tn::TMemoryStream {
 public:
  using tn::TMemoryStream::TMemoryStream;
  std::size_t Read(void* buffer, std::size_t count) override {
    reads.push_back(count);
    return tn::TMemoryStream::Read(buffer, count);
  }
  std::size_t Write(const void* buffer, std::size_t count) override {
    writes.push_back(count);
    // The inner min keeps this unsigned subtraction from wrapping to a huge room once Size() has
    // passed the capacity.
    const std::size_t room = capacity - std::min<std::size_t>(capacity, Size());
    return tn::TMemoryStream::Write(buffer, std::min(count, room));
  }
  std::vector<std::size_t> reads, writes;
  std::size_t capacity = SIZE_MAX;
};

struct StreamCase {
  std::int64_t size;
  std::vector<std::size_t> pieces;
};

class StreamPieces : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamPieces, EncryptsLikeOneCallInPiecesOf8192) {
  const StreamCase& c = GetParam();
  const std::string key = RandomBytes(32, 1), iv = RandomBytes(8, 2);
  const std::string plain = RandomBytes(static_cast<std::size_t>(c.size), 3);

  tn::TBlowfish cipher;
  cipher.Init(key.data(), 256, iv.data());
  RecordingStream source(plain), target;
  EXPECT_EQ(cipher.EncryptStream(source, target, c.size), c.size);
  EXPECT_EQ(source.reads, c.pieces);

  tn::TBlowfish reference;
  reference.Init(key.data(), 256, iv.data());
  std::string expected = plain;
  reference.Encrypt(expected.data(), expected.data(), expected.size());
  EXPECT_EQ(target.Bytes(), expected);

  // Decryption has to start from the same state as encryption did, and EncryptStream has moved on
  // from it.
  cipher.Reset();
  RecordingStream encrypted(target.Bytes()), decrypted;
  EXPECT_EQ(cipher.DecryptStream(encrypted, decrypted, c.size), c.size);
  EXPECT_EQ(decrypted.Bytes(), plain);
}

// Size 0 expects no read at all, 8193 leaves a last piece of one byte, and 20000 is 2 * 8192 +
// 3616.
INSTANTIATE_TEST_SUITE_P(Sizes, StreamPieces,
                         testing::Values(StreamCase{0, {}}, StreamCase{5, {5}}, StreamCase{8192, {8192}},
                                         StreamCase{8193, {8192, 1}}, StreamCase{20000, {8192, 8192, 3616}}));

TEST(CipherStream, AShortSourceMakesAShorterPieceAndCountsWhatCame) {
  const std::string key = RandomBytes(32, 4);
  tn::TBlowfish cipher;
  cipher.Init(key.data(), 256, nullptr);
  RecordingStream source(RandomBytes(100, 5)), target;
  EXPECT_EQ(cipher.EncryptStream(source, target, 9000), 100);
  EXPECT_EQ(target.Size(), 100);
}

// A target that takes fewer bytes than it is given must not pass for a complete one.
TEST(CipherStream, AShortWriteRaisesTheStreamWriteError) {
  const std::string key = RandomBytes(32, 6);
  tn::TBlowfish cipher;
  cipher.Init(key.data(), 256, nullptr);
  RecordingStream source(RandomBytes(10000, 7)), target;
  // The limit falls inside the second piece: 8192 bytes fit, then 808 of the remaining 1808.
  target.capacity = 9000;
  try {
    cipher.EncryptStream(source, target, 10000);
    FAIL() << "short write not reported";
  } catch (const tn::EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
}

}  // namespace
