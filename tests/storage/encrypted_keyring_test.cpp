/*
 * Saves and loads encrypted key rings, through real files in a temporary folder and through
 * containers that the libcrypto reference builds in memory. Documents are compared by the XML text
 * the writer makes of them, since that text is what a container holds. A passphrase that does not
 * fit gives null, while a stream that is too short or cannot be opened throws. StorageCipher is
 * shared between calls, so several tests check that it is left uninitialized, after failures too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "crypto/cipher.h"
#include "reference_container.h"
#include "runtime/error.h"
#include "storage/encrypted_container.h"
#include "storage/encrypted_keyring.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

// The &amp; and &lt; in the attributes make the round trip cover escaping as well.
const char* const kKeyRing =
    "<?xml version=\"1.0\"?>\n"
    "<TresnikData>\n"
    "  <Page name=\"Mail\" information=\"\" program=\"\">\n"
    "    <Item description=\"Post &amp; more\" user=\"anna\" password=\"s3cr&lt;t\" "
    "last_update=\"2026/12/01\" expiry_date=\"2027/06/01\"/>\n"
    "  </Page>\n"
    "</TresnikData>\n";

std::string Canonical(const tn::TXMLDocument& document) { return tn::WriteXmlText(document); }

std::unique_ptr<tn::TXMLDocument> Parse(const std::string& text) { return tn::ReadXmlText(text, "<Test>"); }

class EncryptedKeyRing : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tn-storage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  void Save(const std::string& path, const std::string& passphrase, const tn::TXMLDocument& doc) {
    tn::SaveEncrypted(std::make_unique<tn::TFileStream>(path, tn::FileMode::Create), passphrase, doc);
  }
  std::unique_ptr<tn::TXMLDocument> Load(const std::string& path, const std::string& passphrase) {
    return tn::LoadEncrypted(std::make_unique<tn::TFileStream>(path, tn::FileMode::OpenRead), passphrase);
  }

  std::filesystem::path dir_;
};

TEST_F(EncryptedKeyRing, SavedTwiceDiffersButLoadsBackTheSameDocument) {
  const auto document = Parse(kKeyRing);
  const std::string text = Canonical(*document);
  Save(Path("a.crp"), "correct horse", *document);
  Save(Path("b.crp"), "correct horse", *document);
  EXPECT_FALSE(tn::StorageCipher().Initialized());

  // Salt and vector take 8 bytes each, and a trailing partial block is exclusive-ored instead of
  // padded, so 21 bytes of text make a file of 37.
  EXPECT_EQ(std::filesystem::file_size(Path("a.crp")), 16 + text.size());
  EXPECT_EQ(std::filesystem::file_size(Path("b.crp")), 16 + text.size());
  tn::TFileStream a(Path("a.crp"), tn::FileMode::OpenRead), b(Path("b.crp"), tn::FileMode::OpenRead);
  std::string bytesA(16 + text.size(), '\0'), bytesB(bytesA);
  a.ReadBuffer(bytesA.data(), bytesA.size());
  b.ReadBuffer(bytesB.data(), bytesB.size());
  // Text and passphrase are the same, so the difference can come only from a new salt or vector.
  EXPECT_NE(bytesA, bytesB);
  // An error shared by saving and loading would cancel out in the round trip below; the reference
  // does not share it.
  EXPECT_EQ(reference::OpenContainer(bytesA, "correct horse"), text);

  for (const char* name : {"a.crp", "b.crp"}) {
    const auto loaded = Load(Path(name), "correct horse");
    ASSERT_NE(loaded, nullptr) << name;
    EXPECT_EQ(Canonical(*loaded), text) << name;
    EXPECT_FALSE(tn::StorageCipher().Initialized());
  }
}

TEST_F(EncryptedKeyRing, AnEmptyPassphraseWorks) {
  const auto document = Parse(kKeyRing);
  Save(Path("empty.crp"), "", *document);
  const auto loaded = Load(Path("empty.crp"), "");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Canonical(*loaded), Canonical(*document));
}

// Without a tag to check, a wrong passphrase shows in the decrypted text, which then does not
// begin with <?xml.
TEST_F(EncryptedKeyRing, AWrongPassphraseGivesNoDocument) {
  Save(Path("k.crp"), "right", *Parse(kKeyRing));
  EXPECT_EQ(Load(Path("k.crp"), "wrong"), nullptr);
  EXPECT_EQ(Load(Path("k.crp"), "righ"), nullptr);
  EXPECT_FALSE(tn::StorageCipher().Initialized());
}

TEST_F(EncryptedKeyRing, MissingFileIsTheOpenError) {
  try {
    Load(Path("none.crp"), "x");
    FAIL();
  } catch (const tn::EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + Path("none.crp"));
  }
}

// Containers made with libcrypto from a chosen text, read from memory.
std::unique_ptr<tn::TXMLDocument> LoadText(const std::string& plain, const std::string& passphrase = "p") {
  // The container is made under "p" whatever passphrase is passed; the parameter is just what the
  // loader gets.
  const std::string container = reference::MakeContainer("saltsalt", "vectorIV", "p", plain);
  return tn::LoadEncrypted(std::make_unique<tn::TMemoryStream>(container), passphrase);
}

TEST(LoadEncrypted, ReadsAContainerMadeByLibcrypto) {
  const std::string text = Canonical(*Parse(kKeyRing));
  const auto loaded = LoadText(text);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Canonical(*loaded), text);
}

TEST(LoadEncrypted, ShortAndForeignTexts) {
  // 16 and 20 bytes: fewer than five bytes of text.
  for (const std::string plain : {"", "<?xm"}) {
    try {
      LoadText(plain);
      // ADD_FAILURE, unlike FAIL, does not return, so the second text is still tried.
      ADD_FAILURE() << plain.size() << " bytes of text accepted";
    } catch (const tn::EReadError& e) {
      EXPECT_EQ(e.Message(), "Stream read error");
    }
    EXPECT_FALSE(tn::StorageCipher().Initialized());
  }
  // 15 bytes: no whole vector.
  EXPECT_THROW(tn::LoadEncrypted(std::make_unique<tn::TMemoryStream>(std::string(15, 'x')), "p"),
               tn::EReadError);
  // 21 bytes: five bytes that are, or are not, the XML declaration's start.
  EXPECT_EQ(LoadText("hello"), nullptr);
  EXPECT_EQ(LoadText("<?xmX version=\"1.0\"?>\n<TresnikData/>\n"), nullptr);  // all five bytes count
  // The five bytes match, so the passphrase counts as right and the broken document is the XML
  // reader's error instead of null.
  EXPECT_THROW(LoadText("<?xml"), tn::EXMLReadError);
  EXPECT_FALSE(tn::StorageCipher().Initialized());
}

}  // namespace
