/*
 * Holds the strong container to its format: sealed text has to open again, and changed, cut or
 * lengthened files have to be refused with no text given out. A TKeyCache carries the passphrase,
 * the salt and the derived key into WriteStrongContainer and ReadStrongContainer, and its
 * derivation count shows when a key was reused. A Python script acts as a second implementation,
 * trading files with the tests through a temporary folder. The remaining tests cover telling the
 * formats apart, the memory that holds the secrets, and forgetting and taking back a passphrase.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "storage/encrypted_keyring.h"
#include "storage/key_cache.h"
#include "storage/strong_format.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

using tn::kStrongMinMemoryKiB;
using tn::kStrongMinOps;

const std::string kText =
    "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Mail\" information=\"\" program=\"\">\n"
    "    <Item description=\"Post\" user=\"anna\" password=\"s3cr&lt;t\"/>\n  </Page>\n</TresnikData>\n";

// The cheapest cost the reader takes, so that the suite stays fast.
std::unique_ptr<tn::TKeyCache> CheapKeys(const std::string& passphrase) {
  // The cache is new and has derived nothing, so a reader made here depends on the salt and cost
  // in the file.
  auto keys = std::make_unique<tn::TKeyCache>();
  keys->SetDefaultCost(kStrongMinOps, kStrongMinMemoryKiB);
  keys->SetPassphrase(passphrase);
  return keys;
}

// Sealing may derive a key and leaves it in the cache, which is why the cache is taken by
// reference and why a later save or read can reuse it.
std::string Seal(tn::TKeyCache& keys, const std::string& text) {
  tn::TMemoryStream out;
  tn::WriteStrongContainer(keys, out, text.data(), text.size());
  return out.Bytes();
}

// A refusal leaves here as an exception and fails the test; use Refusal where one is expected.
std::string Open(tn::TKeyCache& keys, const std::string& file) {
  tn::TMemoryStream in(file), plain;
  tn::ReadStrongContainer(in, keys, plain);
  return plain.Bytes();
}

// The refusal's message, or "accepted"; plain must be empty after any refusal.
std::string Refusal(tn::TKeyCache& keys, const std::string& file) {
  tn::TMemoryStream in(file), plain;
  try {
    tn::ReadStrongContainer(in, keys, plain);
  } catch (const tn::EStrongFormatError& e) {
    // Leftover text changes the message, so a comparison with kStrongDamagedText fails as well.
    // Exceptions of another type are not caught and fail the test.
    return plain.Bytes().empty() ? e.Message() : "refused, but text left: " + e.Message();
  }
  return "accepted";
}

// Stores the value low byte first, as the header does; the cast keeps the low eight bits of each
// shift.
void PutU32(std::string& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
}

class Oracle : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-strong-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // The temporary stream closes at the end of the statement, so the script finds the complete
  // file.
  void Put(const char* name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A file that is missing reads as an empty string, which the comparison with the expected text
  // then catches.
  std::string Get(const char* name) {
    std::ostringstream bytes;
    bytes << std::ifstream(Path(name), std::ios::binary).rdbuf();
    return bytes.str();
  }
  // The arguments reach the shell unquoted, so they should be plain paths and numbers; the
  // passphrase goes through a file. The result is the status from std::system, of which the tests
  // use just zero or not zero.
  int Run(const std::string& arguments) {
    const char* source = std::getenv("TN_SOURCE_DIR");
    const std::string command = "/usr/bin/python3 " + std::string(source ? source : ".") +
                                "/tests/storage/strong_oracle.py " + arguments;
    return std::system(command.c_str());
  }
  std::filesystem::path dir_;
};

TEST_F(Oracle, ReadsWhatTheOtherWritesBothWays) {
  // Spaces, quotes, an ampersand and a two-byte UTF-8 letter: both sides have to take the
  // passphrase byte for byte.
  const std::string passphrase = "k\xc3\xa4se & \"quotes\"";
  Put("pass", passphrase);
  Put("text", kText);
  // Two passes and 1024 KiB above the minimum differ from the cost set in CheapKeys, so the read
  // below works only if it takes the cost from the header.
  ASSERT_EQ(Run("seal " + Path("pass") + " " + Path("text") + " 2 " +
                std::to_string(kStrongMinMemoryKiB + 1024) + " " + Path("theirs")),
            0);
  auto keys = CheapKeys(passphrase);
  EXPECT_EQ(Open(*keys, Get("theirs")), kText);

  Put("ours", Seal(*keys, kText));  // with the parameters just read
  ASSERT_EQ(Run("open " + Path("pass") + " " + Path("ours") + " " + Path("opened")), 0);
  EXPECT_EQ(Get("opened"), kText);
  auto fresh = CheapKeys(passphrase);
  Put("fresh", Seal(*fresh, kText));
  ASSERT_EQ(Run("open " + Path("pass") + " " + Path("fresh") + " " + Path("opened2")), 0);
  EXPECT_EQ(Get("opened2"), kText);
  // A prefix of the right passphrase. The script has to fail here, or its successes above would
  // prove little.
  Put("wrong", "k\xc3\xa4se");
  EXPECT_NE(Run("open " + Path("wrong") + " " + Path("fresh") + " " + Path("opened3")), 0);
}

TEST(StrongFormat, SavesOfOneRunShareSaltAndKeyButNotNonce) {
  auto keys = CheapKeys("pw");
  const std::string a = Seal(*keys, kText), b = Seal(*keys, kText);
  // The layout is magic 0 to 7, version 8, key derivation 9, passes 10 to 13, memory 14 to 17,
  // salt 18 to 33, nonce 34 to 57, then the text at its own length and the tag.
  ASSERT_EQ(a.size(), tn::kStrongHeaderSize + kText.size() + tn::kStrongTagSize);
  EXPECT_EQ(a.substr(0, 34), b.substr(0, 34));  // magic to salt
  // Salt and key are shared by the two saves, so the nonce is what has to differ.
  EXPECT_NE(a.substr(34, 24), b.substr(34, 24));
  EXPECT_EQ(a[10], 1);
  // 16384 KiB is stored as 00 40 00 00, so offset 15 holds 0x40. The cast keeps a signed char from
  // spoiling the comparison.
  EXPECT_EQ(static_cast<unsigned char>(a[15]), kStrongMinMemoryKiB >> 8);
  EXPECT_EQ(Open(*keys, a), kText);
  EXPECT_EQ(keys->Derivations(), 1u);  // two saves and a read of their own file
  EXPECT_EQ(Open(*CheapKeys("pw"), b), kText);

  keys->SetPassphrase("new");  // a new passphrase gets a new salt
  const std::string c = Seal(*keys, kText);
  EXPECT_NE(a.substr(18, 16), c.substr(18, 16));
  // A wrong passphrase and a damaged file both show as a tag that does not hold, hence the one
  // message.
  EXPECT_EQ(Refusal(*CheapKeys("pw"), c), tn::kStrongDamagedText);
  EXPECT_EQ(Open(*CheapKeys("new"), c), kText);
  EXPECT_EQ(keys->Derivations(), 2u);
}

TEST(StrongFormat, DefaultsAreModerateArgon2id) {
  tn::TKeyCache keys;
  // No passphrase has been set: the parameters for writing, salt included, are there before one
  // is.
  const tn::StrongKdfParams& params = keys.WriteParams();
  EXPECT_EQ(params.opsLimit, 3u);
  EXPECT_EQ(params.memoryKiB, 256u * 1024);
  EXPECT_NE(params.salt, (std::array<std::uint8_t, 16>{}));
}

TEST(StrongFormat, EveryChangedMissingOrAddedByteIsRefused) {
  auto writer = CheapKeys("pw");
  const std::string file = Seal(*writer, kText);
  auto reader = CheapKeys("pw");  // one reader, so a change after the salt derives nothing new
  for (std::size_t i = 0; i < file.size(); ++i) {
    std::string changed = file;
    // Exclusive-or with 0xFF flips all eight bits, so the byte is sure to change.
    changed[i] = static_cast<char>(changed[i] ^ 0xFF);
    const std::string refusal = Refusal(*reader, changed);
    EXPECT_NE(refusal, "accepted") << "byte " << i;
    // Below 18 a field may be refused for its own value: byte 10 flipped turns 1 pass into 254.
    // Byte 14 flipped gives 16639 KiB, which is within bounds, so there the tag has to catch it.
    // From the salt on, the tag is the one check left.
    if (i >= 18) {
      EXPECT_EQ(refusal, tn::kStrongDamagedText) << "byte " << i;
    }
  }
  for (std::size_t size = 0; size < file.size(); ++size) {
    const std::string refusal = Refusal(*reader, file.substr(0, size));
    EXPECT_NE(refusal, "accepted") << "cut at " << size;
    // From 8 bytes on the magic is complete, so the file is known for what it is and the cut
    // counts as damage.
    if (size >= 8) {
      EXPECT_EQ(refusal, tn::kStrongDamagedText) << "cut at " << size;
    }
  }
  EXPECT_EQ(Refusal(*reader, file + '\0'), tn::kStrongDamagedText);
  EXPECT_EQ(Refusal(*reader, file + file), tn::kStrongDamagedText);
  EXPECT_EQ(Refusal(*CheapKeys("pW"), file), tn::kStrongDamagedText);
  // The refusals before this must not have spoiled the reader for the intact file.
  EXPECT_EQ(Open(*reader, file), kText);
}

TEST(StrongFormat, ParametersOutOfBoundsAreRefusedBeforeAnyDerivation) {
  const std::string file = Seal(*CheapKeys("pw"), kText);
  struct Case {
    std::size_t at;
    std::uint32_t value;
    const char* says;
  } const cases[] = {
      {10, 0, "0 passes"},
      {10, 65, "65 passes"},
      {10, 0xFFFFFFFF, "4294967295 passes"},
      {14, kStrongMinMemoryKiB - 1, "16383 KiB"},
      {14, 4 * 1024 * 1024 + 1, "4194305 KiB"},
      {14, 0xFFFFFFFF, "4294967295 KiB"},
  };
  for (const Case& c : cases) {
    std::string hostile = file;
    PutU32(hostile, c.at, c.value);
    auto keys = CheapKeys("pw");
    const std::string refusal = Refusal(*keys, hostile);
    EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("refused"), std::string::npos) << refusal;
    // The bounds have to be checked first: 4294967295 KiB would ask for about 4 TiB before the tag
    // could show the header to be forged.
    EXPECT_FALSE(keys->HasKey()) << c.says;
  }
  std::string otherKdf = file;
  otherKdf[9] = 2;
  EXPECT_NE(Refusal(*CheapKeys("pw"), otherKdf).find("key derivation this program does not know"),
            std::string::npos);
  std::string otherVersion = file;
  otherVersion[8] = 2;
  EXPECT_NE(Refusal(*CheapKeys("pw"), otherVersion).find("format version 2"), std::string::npos);
  // A writer cannot be set outside the bounds either, nor write without a passphrase.
  tn::TKeyCache keys;
  tn::TMemoryStream out;
  EXPECT_THROW(tn::WriteStrongContainer(keys, out, kText.data(), kText.size()), tn::EConvertError);
  EXPECT_THROW(keys.SetDefaultCost(65, kStrongMinMemoryKiB), tn::EStrongFormatError);
  EXPECT_THROW(keys.SetDefaultCost(1, kStrongMinMemoryKiB - 1), tn::EStrongFormatError);
}

TEST(StrongFormat, TheMagicFollowedByGarbage) {
  const std::string magic(tn::kStrongMagic.begin(), tn::kStrongMagic.end());
  std::string garbage;
  // A fixed pattern, so a failure can be repeated; the cast wraps it, as at i = 7, where 270
  // becomes 14.
  for (int i = 0; i < 200; ++i) garbage += static_cast<char>(i * 37 + 11);
  // These are 8, 13 and 208 bytes: no header after the magic, a header cut short, and a full one
  // with senseless fields.
  for (const std::string& file : {magic, magic + garbage.substr(0, 5), magic + garbage}) {
    auto keys = CheapKeys("pw");
    EXPECT_NE(Refusal(*keys, file), "accepted") << file.size();
  }
  // Garbage with a sane header: the derivation runs, the tag does not hold.
  std::string framed = magic + std::string("\x01\x01", 2) + garbage;
  // Overwrites the first eight bytes of garbage, which lie where passes and memory belong; salt,
  // nonce, text and tag stay garbage.
  PutU32(framed, 10, 1);
  PutU32(framed, 14, kStrongMinMemoryKiB);
  EXPECT_EQ(Refusal(*CheapKeys("pw"), framed), tn::kStrongDamagedText);
}

TEST(StrongFormat, FormatOfTheFirstBytes) {
  const std::string magic(tn::kStrongMagic.begin(), tn::kStrongMagic.end());
  struct Case {
    std::string head;
    tn::KeyRingFormat format;
  } const cases[] = {
      {magic + "rest", tn::KeyRingFormat::Strong},
      {magic, tn::KeyRingFormat::Strong},
      {magic.substr(0, 7), tn::KeyRingFormat::Legacy},
      {"<?xml version", tn::KeyRingFormat::Plain},
      {"<?xm", tn::KeyRingFormat::Legacy},
      {"", tn::KeyRingFormat::Legacy},
      {"\x89TNPAD\r\r", tn::KeyRingFormat::Legacy},
  };
  // Legacy is the answer when neither the full magic nor <?xml is found, because that container
  // starts with its salt and has no mark of its own. Heads that are too short therefore land there
  // too.
  for (const Case& c : cases) {
    EXPECT_EQ(tn::FormatOfBytes(c.head.data(), c.head.size()), c.format) << c.head;
    tn::TMemoryStream stream(c.head);
    EXPECT_EQ(tn::FormatOfStream(stream), c.format) << c.head;
    // The loader that follows has to find the stream at its first byte.
    EXPECT_EQ(stream.Position(), 0);
  }
}

TEST(StrongFormat, HeaderReadsBackForInfo) {
  auto keys = CheapKeys("pw");
  tn::TMemoryStream file(Seal(*keys, kText));
  const tn::StrongHeader header = tn::ReadStrongHeader(file);
  EXPECT_EQ(header.version, 1);
  EXPECT_EQ(header.params, keys->WriteParams());
  // 8 + 1 + 1 + 4 + 4 + 16 + 24 = 58: reading stops where the encrypted text starts, and no
  // passphrase was needed.
  EXPECT_EQ(file.Position(), 58);
}

// The key and the passphrase sit in pages the kernel keeps locked and out of dumps.
TEST(KeyCache, SecretsAreLockedAndNotDumped) {
  tn::TKeyCache keys;
  const auto address = reinterpret_cast<std::uintptr_t>(keys.SecretMemory());
  std::ifstream maps("/proc/self/smaps");
  std::string line, flags;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t begin = 0, end = 0;
    char dash = 0;
    std::istringstream range(line);
    // A mapping starts with a line such as "7f10-7f20 rw-p" and its details follow. Detail lines
    // do not parse as a range, so inside keeps its value until the next mapping, and the VmFlags
    // line found is that of the secret's pages.
    if (range >> std::hex >> begin >> dash >> end && dash == '-') inside = begin <= address && address < end;
    if (inside && line.rfind("VmFlags:", 0) == 0) flags = line;
  }
  // In VmFlags "dd" marks pages left out of core dumps and "lo" marks locked ones.
  EXPECT_NE(flags.find(" dd"), std::string::npos) << flags;
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer turns mlock into a no-op
  EXPECT_NE(flags.find(" lo"), std::string::npos) << flags;
#endif
}

TEST(KeyCache, ForgetWipesAndTakesBackOnlyTheSamePassphrase) {
  auto keys = CheapKeys("pw");
  const std::string a = Seal(*keys, kText);
  keys->Forget();
  EXPECT_FALSE(keys->HasPassphrase());
  EXPECT_FALSE(keys->HasKey());
  EXPECT_EQ(keys->Passphrase(), "");
  // The candidate costs a derivation with the kept salt, and a wrong one has to leave the cache as
  // empty as Forget did.
  EXPECT_FALSE(keys->TakeBack("pW"));
  EXPECT_FALSE(keys->HasPassphrase());
  EXPECT_FALSE(keys->HasKey());
  EXPECT_TRUE(keys->TakeBack("pw"));
  EXPECT_EQ(keys->Passphrase(), "pw");
  const std::string b = Seal(*keys, kText);
  EXPECT_EQ(a.substr(18, 16), b.substr(18, 16));  // the same salt, and so the same key
  EXPECT_EQ(Open(*CheapKeys("pw"), b), kText);
  EXPECT_EQ(keys->Derivations(), 3u);  // the first, the wrong one, the right one
  // A cache that had no key yet derives one as it forgets, to check against.
  auto fresh = CheapKeys("pw");
  fresh->Forget();
  EXPECT_FALSE(fresh->TakeBack("other"));
  EXPECT_TRUE(fresh->TakeBack("pw"));
}

TEST_F(Oracle, KeyRingDocumentIsTheWritersTextAndLoadsBack) {
  const auto document = tn::ReadXmlText(kText, "<Test>");
  auto keys = CheapKeys("pw");
  tn::SaveStrong(std::make_unique<tn::TFileStream>(Path("k.crp"), tn::FileMode::Create), *keys, *document);
  EXPECT_EQ(Open(*CheapKeys("pw"), Get("k.crp")), tn::WriteXmlText(*document));
  const auto loaded =
      tn::LoadStrong(std::make_unique<tn::TFileStream>(Path("k.crp"), tn::FileMode::OpenRead), *keys);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(tn::WriteXmlText(*loaded), tn::WriteXmlText(*document));
  // An authentic but empty text is no key ring.
  Put("e.crp", Seal(*keys, ""));
  // The tag holds for an empty text, so the failure is a read error and not a format error.
  EXPECT_THROW(
      tn::LoadStrong(std::make_unique<tn::TFileStream>(Path("e.crp"), tn::FileMode::OpenRead), *keys),
      tn::EReadError);
  std::string damaged = Get("k.crp");
  // The last byte belongs to the tag, and one flipped bit is enough. Unlike the old format's
  // loader, this one throws instead of returning null.
  damaged.back() ^= 1;
  Put("d.crp", damaged);
  EXPECT_THROW(
      tn::LoadStrong(std::make_unique<tn::TFileStream>(Path("d.crp"), tn::FileMode::OpenRead), *keys),
      tn::EStrongFormatError);
}

}  // namespace
