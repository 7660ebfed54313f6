// Loading: what is a key ring and what is not, and that a failed load changes nothing.
#include "storage/keyring_files.h"
#include "keyring_fixture.h"
#include "storage/encrypted_keyring.h"
#include "storage/strong_format.h"

namespace tn {
namespace {

using testing_support::kCannotOpenText;
using testing_support::KeyRingDirectory;
using testing_support::KeyRingText;
using testing_support::WriteFile;

// Feeds the document good and bad files and checks what a load returns, which messages it shows
// and what it leaves in place. The fixture starts with a document that already has a file name and
// a tree; a test then writes files into the fixture's directory, chooses the run with Encrypted
// and the passphrase, and calls Load. After a refusal ExpectUnchanged compares name and tree with
// that start, so it can serve only until a load succeeds.
class KeyRingLoad : public KeyRingDirectory {
 protected:
  // The passphrase is set but Encrypted is not, so a test turns to an encrypted run with that one
  // flag. The tree's address is noted last, after the name is assigned.
  void SetUp() override {
    KeyRingDirectory::SetUp();
    doc_.SetPassphrase("correct horse");
    doc_.AssignFileName(Path("previous.crp"));
    previousTree_ = doc_.Tree.get();
  }
  // Writes the older container through the storage layer and not through doc_, whose name, tree
  // and passphrase take no part. A later load can look for the page name "sealed".
  void WriteContainer(const std::string& name, const std::string& passphrase) {
    const auto tree = ReadXmlText(KeyRingText("sealed"), "<Test>");
    SaveEncrypted(std::make_unique<TFileStream>(Path(name), FileMode::Create), passphrase, *tree);
  }
  // A failed load leaves the document's file name and tree as they were.
  void ExpectUnchanged() {
    EXPECT_EQ(doc_.GetFileName(), Path("previous.crp"));
    EXPECT_EQ(doc_.Tree.get(), previousTree_);
  }
  TnXMLDocClass doc_;
  // Borrowed from doc_.Tree, which owns the tree. It is only compared, never followed, because it
  // dangles once a load replaces the tree.
  TXMLDocument* previousTree_ = nullptr;
};

TEST_F(KeyRingLoad, FilesThatAreNotKeyRingsAreNotLoaded) {
  const std::string good = KeyRingText("v1");
  const std::string notXml = "This file is not a key ring: it does not begin with \"<?xml\".\n" +
                             Path("keys.xml") +
                             "\n\nIf it is an encrypted key ring, open it in an encrypted run.";
  const std::string readError = "The key ring file could not be read:\n" + Path("keys.xml") + "\n\n";
  const struct {
    const char* what;
    bool encrypted;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"a leading space", false, " " + good, notXml},
      {"a leading line end", false, "\n" + good, notXml},
      {"a byte-order mark", false, "\xEF\xBB\xBF" + good, notXml},
      {"an upper-case declaration", false, "<?XML" + good.substr(5), notXml},
      {"a declaration wrong in its fifth byte", false, "<?xmX" + good.substr(5), notXml},
      {"another root element", false, "<?xml version=\"1.0\"?>\n<KeyRing><Page name=\"x\"/></KeyRing>\n",
       "This file is not a key ring: it is an XML document whose root element is \"KeyRing\", not "
       "\"TresnikData\".\n" +
           Path("keys.xml")},
      {"no root element", false, "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", readError},
      {"an XML syntax error", false, "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"x>\n",
       readError + "In <Stream> (line 4 pos 1): "},
      {"an empty file", false, "", readError + "Stream read error"},
      {"a file of four bytes", false, "<?xm", readError + "Stream read error"},
      {"a plain key ring in an encrypted run", true, good,
       "This file is a plain XML file, not an encrypted key ring:\n" + Path("keys.xml") +
           "\n\nThis run works encrypted; open the file in a run without a passphrase."},
      {"a file too short for a container", true, "0123456789", readError + "Stream read error"},
      {"a container of an empty text", true, std::string(16, 'x'), readError + "Stream read error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Path("keys.xml"), c.bytes);
    doc_.Encrypted = c.encrypted;
    EXPECT_FALSE(doc_.Load(Path("keys.xml")));
    ExpectUnchanged();
    const std::vector<std::string> boxes = TakeErrorBoxes();
    // Taking the boxes also empties the list, so the count is for this case alone; the assertion
    // stops the test before boxes[0] is read from an empty list.
    ASSERT_EQ(boxes.size(), 1u);
    // Read errors end in the reader's own description, which is checked from its start.
    EXPECT_EQ(boxes[0].substr(0, c.message.size()), c.message);
    // With a start position of 0, rfind can match only at the beginning, so this asks whether a
    // read error is expected. Other messages have no variable ending and must match in full.
    if (c.message.rfind(readError, 0) != 0) {
      EXPECT_EQ(boxes[0], c.message);
    }
  }
}

TEST_F(KeyRingLoad, AContainerLoadsOnlyInAnEncryptedRunWithItsPassphrase) {
  WriteContainer("keys.crp", "correct horse");
  EXPECT_FALSE(doc_.Load(Path("keys.crp")));  // a plain run
  ExpectUnchanged();
  doc_.Encrypted = true;
  doc_.SetPassphrase("wrong horse");
  // The message expected for this calls the passphrase only probably wrong, because the file may
  // also be no container at all.
  EXPECT_FALSE(doc_.Load(Path("keys.crp")));
  ExpectUnchanged();
  const std::vector<std::string> boxes = TakeErrorBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "This file is not a key ring: it does not begin with \"<?xml\".\n" + Path("keys.crp") +
                          "\n\nIf it is an encrypted key ring, open it in an encrypted run.");
  EXPECT_EQ(boxes[1], "The key ring could not be decrypted: the passphrase is probably wrong.\n" +
                          Path("keys.crp") +
                          "\n\nIf the passphrase is right, the file is not an encrypted key ring.");
  doc_.SetPassphrase("correct horse");
  ASSERT_TRUE(doc_.Load(Path("keys.crp")));
  EXPECT_EQ(doc_.GetFileName(), Path("keys.crp"));
  EXPECT_EQ(doc_.FirstPage()->GetAttribute("name"), "sealed");
}

// A file of the strong format, made by the storage layer with the cheapest derivation.
void WriteStrongFile(const std::string& path, const std::string& passphrase, const std::string& version) {
  TKeyCache keys;
  keys.SetDefaultCost(kStrongMinOps, kStrongMinMemoryKiB);
  keys.SetPassphrase(passphrase);
  SaveStrong(std::make_unique<TFileStream>(path, FileMode::Create), keys,
             *ReadXmlText(KeyRingText(version), "<Test>"));
}

// The format is judged from the stored bytes, so it tells what a save really wrote, whatever
// EncryptedFormat says.
KeyRingFormat FormatOfFile(const std::string& path) {
  const std::string bytes = testing_support::FileText(path);
  return FormatOfBytes(bytes.data(), bytes.size());
}

TEST_F(KeyRingLoad, EachEncryptedFormatIsToldByItsBytesAndSavedBackInIt) {
  WriteContainer("old.crp", "correct horse");
  WriteStrongFile(Path("new.crp"), "correct horse", "strong");
  doc_.Encrypted = true;
  // The counter lives outside the document, so notices from earlier tests have to be cleared
  // first.
  WeakFormatNotices = 0;
  for (int time = 0; time < 2; ++time) {  // told once only
    ASSERT_TRUE(doc_.Load(Path("old.crp")));
    EXPECT_EQ(doc_.EncryptedFormat, KeyRingFormat::Legacy);
    EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{});
    EXPECT_EQ(WeakFormatNotices, 1);
  }
  // The load made old.crp the document's file, so this save writes there and the loaded version
  // becomes old.BK1; both stay in the older format.
  ASSERT_TRUE(doc_.Save());
  EXPECT_EQ(FormatOfFile(Path("old.crp")), KeyRingFormat::Legacy);
  EXPECT_EQ(FormatOfFile(Path("old.BK1")), KeyRingFormat::Legacy);

  ASSERT_TRUE(doc_.Load(Path("new.crp")));
  EXPECT_EQ(doc_.EncryptedFormat, KeyRingFormat::Strong);
  EXPECT_EQ(doc_.FirstPage()->GetAttribute("name"), "strong");
  // One load and two saves need the key three times, yet the count checked below is 1.
  ASSERT_TRUE(doc_.Save());
  ASSERT_TRUE(doc_.Save());
  EXPECT_EQ(doc_.Keys().Derivations(), 1u);  // the key read with the file serves its saves
  EXPECT_EQ(FormatOfFile(Path("new.crp")), KeyRingFormat::Strong);
  EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{});
  EXPECT_EQ(WeakFormatNotices, 1);
}

TEST_F(KeyRingLoad, AStrongFileRefusedForAWrongPassphraseOrDamageChangesNothing) {
  WriteStrongFile(Path("keys.crp"), "correct horse", "strong");
  std::string damaged = testing_support::FileText(Path("keys.crp"));
  // Flipping one bit changes the byte for certain and keeps the file's length, so only the content
  // can give the damage away.
  damaged[damaged.size() / 2] ^= 0x20;
  WriteFile(Path("damaged.crp"), damaged);
  doc_.Encrypted = true;
  doc_.SetPassphrase("wrong horse");
  EXPECT_FALSE(doc_.Load(Path("keys.crp")));
  ExpectUnchanged();
  doc_.SetPassphrase("correct horse");
  EXPECT_FALSE(doc_.Load(Path("damaged.crp")));
  ExpectUnchanged();
  const std::vector<std::string> boxes = TakeErrorBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  // In this format a wrong passphrase and a damaged file give the same text; only the path
  // differs.
  EXPECT_EQ(boxes[0],
            "The key ring file could not be read:\n" + Path("keys.crp") + "\n\n" + kStrongDamagedText);
  EXPECT_EQ(boxes[1],
            "The key ring file could not be read:\n" + Path("damaged.crp") + "\n\n" + kStrongDamagedText);
  ASSERT_TRUE(doc_.Load(Path("keys.crp")));
}

// A passphrase change writes the strong format from then on; the backups keep theirs.
TEST_F(KeyRingLoad, ChangingThePassphraseMovesAnOldFileToTheStrongFormat) {
  WriteContainer("keys.crp", "correct horse");
  doc_.Encrypted = true;
  ASSERT_TRUE(doc_.Load(Path("keys.crp")));
  CheapenKeyDerivation(doc_);
  doc_.ChangePassphrase("battery staple");
  EXPECT_TRUE(doc_.IsPassphrase("battery staple"));
  EXPECT_FALSE(doc_.IsPassphrase("correct horse"));
  ASSERT_TRUE(doc_.Save());
  EXPECT_EQ(FormatOfFile(Path("keys.crp")), KeyRingFormat::Strong);
  EXPECT_EQ(FormatOfFile(Path("keys.BK1")), KeyRingFormat::Legacy);
  // A second document has no key or passphrase left over from doc_, so what it loads depends on
  // the file and the passphrase given here.
  TnXMLDocClass reader;
  reader.Encrypted = true;
  reader.SetPassphrase("correct horse");
  EXPECT_FALSE(reader.Load(Path("keys.crp")));
  reader.SetPassphrase("battery staple");
  ASSERT_TRUE(reader.Load(Path("keys.crp")));
  EXPECT_EQ(reader.FirstPage()->GetAttribute("name"), "sealed");
  TakeErrorBoxes();
}

// A locked program holds no passphrase: nothing is written until the right one is back.
TEST_F(KeyRingLoad, WhileThePassphraseIsForgottenNothingIsWritten) {
  WriteStrongFile(Path("keys.crp"), "correct horse", "strong");
  const std::string before = testing_support::FileText(Path("keys.crp"));
  doc_.Encrypted = true;
  ASSERT_TRUE(doc_.Load(Path("keys.crp")));
  doc_.ForgetPassphrase();
  EXPECT_FALSE(doc_.Save());
  // Comparing inside EXPECT_TRUE keeps a failure from printing the encrypted bytes, as EXPECT_EQ
  // would.
  EXPECT_TRUE(testing_support::FileText(Path("keys.crp")) == before);
  EXPECT_FALSE(std::filesystem::exists(Path(FallbackFileName)));
  EXPECT_EQ(TakeErrorBoxes().size(), 2u);  // cannot save; not even as NOW-WORK
  EXPECT_FALSE(doc_.TakeBackPassphrase("wrong horse"));
  EXPECT_TRUE(doc_.TakeBackPassphrase("correct horse"));
  ASSERT_TRUE(doc_.Save());
  TnXMLDocClass reader;
  reader.Encrypted = true;
  reader.SetPassphrase("correct horse");
  EXPECT_TRUE(reader.Load(Path("keys.crp")));
}

// Only regular files: a named pipe no writer opens, or a device, is refused at once.
TEST_F(KeyRingLoad, FilesThatCannotBeOpenedAreNotLoaded) {
  std::filesystem::create_directory(Path("folder.xml"));
  ASSERT_EQ(::mkfifo(Path("pipe.xml").c_str(), 0600), 0);
  // Opening a pipe for reading normally waits for a writer, and /dev/zero never comes to an end,
  // so a loader that simply opened and read them would hang the test here.
  for (const std::string& name :
       {Path("missing.xml"), Path("folder.xml"), Path("pipe.xml"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(doc_.Load(name));
    ExpectUnchanged();
    EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{kCannotOpenText});
  }
}

TEST_F(KeyRingLoad, APlainKeyRingLoadsWhateverItsExtension) {
  WriteFile(Path("keys.crp"), KeyRingText("plain"));
  ASSERT_TRUE(doc_.Load(Path("keys.crp")));
  EXPECT_EQ(doc_.FirstPage()->GetAttribute("name"), "plain");
  // An ampersand must be escaped in an XML attribute, so this also checks that it is turned back
  // on loading.
  EXPECT_EQ(doc_.FirstPage()->GetAttribute("info"), "Mail & more");
  EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tn
