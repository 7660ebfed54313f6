// Two documents on one key ring file: a save that finds another version of the file than
// the one its document loaded or saved keeps that version as the first backup and tells
// the user once; saves that replace only their own version tell nothing.
#include "storage/keyring_files.h"
#include "keyring_fixture.h"

namespace tn {
namespace {

using testing_support::FileText;
using testing_support::KeyRingDirectory;
using testing_support::WriteFile;

class KeyRingOtherVersion : public KeyRingDirectory, public ::testing::WithParamInterface<KeyRingFormat> {
 protected:
  void SetUp() override {
    KeyRingDirectory::SetUp();
    name_ = Path("r.xml");
    TnXMLDocClass first;
    Configure(first);
    first.FileName = name_;
    ASSERT_TRUE(SaveVersion(first, "v0"));
    TakeErrorBoxes();
  }
  void Configure(TnXMLDocClass& doc) const {
    doc.Encrypted = GetParam() != KeyRingFormat::Plain;
    if (doc.Encrypted) doc.EncryptedFormat = GetParam();
    CheapenKeyDerivation(doc);
    doc.SetPassphrase("correct horse");
  }
  void Open(TnXMLDocClass& doc) const {
    Configure(doc);
    ASSERT_TRUE(doc.Load(name_));
    doc.FreeTree();
  }
  static bool SaveVersion(TnXMLDocClass& doc, const std::string& version) {
    SetVersion(doc, version);
    const bool saved = doc.Save();
    doc.FreeTree();
    return saved;
  }
  // Whether the one box shown since the last call tells of the other version and its backup.
  static bool ToldOfOtherVersion(const std::vector<std::string>& boxes, const std::string& firstBackup) {
    return boxes.size() == 1 && boxes[0].find("changed by another program") != std::string::npos &&
           boxes[0].find(firstBackup) != std::string::npos;
  }
  std::string name_;
};

TEST_P(KeyRingOtherVersion, EachSavingAfterTheOtherKeepsTheOthersVersionAsFirstBackupAndSaysSoOnce) {
  TnXMLDocClass a, b;
  Open(a);
  Open(b);
  const std::string firstBackup = BackupFileName(name_, 1);

  ASSERT_TRUE(SaveVersion(a, "a1"));
  EXPECT_TRUE(TakeErrorBoxes().empty());
  const std::string aText = FileText(name_);

  ASSERT_TRUE(SaveVersion(b, "b1"));
  EXPECT_TRUE(ToldOfOtherVersion(TakeErrorBoxes(), firstBackup));
  EXPECT_EQ(FileText(firstBackup), aText);
  EXPECT_EQ(VersionOf(b, name_), "b1");

  ASSERT_TRUE(SaveVersion(b, "b2"));
  EXPECT_TRUE(TakeErrorBoxes().empty());

  // a's next save finds b's version in turn.
  const std::string bText = FileText(name_);
  ASSERT_TRUE(SaveVersion(a, "a2"));
  EXPECT_TRUE(ToldOfOtherVersion(TakeErrorBoxes(), firstBackup));
  EXPECT_EQ(FileText(firstBackup), bText);
  EXPECT_EQ(VersionOf(a, name_), "a2");
}

TEST_P(KeyRingOtherVersion, AFileRewrittenInPlaceIsAnotherVersionToo) {
  TnXMLDocClass doc;
  Open(doc);
  const std::string edited = FileText(name_) + "\n";  // an editor writing into the same file
  WriteFile(name_, edited);
  ASSERT_TRUE(SaveVersion(doc, "mine"));
  EXPECT_TRUE(ToldOfOtherVersion(TakeErrorBoxes(), BackupFileName(name_, 1)));
  EXPECT_EQ(FileText(BackupFileName(name_, 1)), edited);
  EXPECT_EQ(VersionOf(doc, name_), "mine");
}

// An import loads its file into the document and then gives the key ring its name back.
TEST_P(KeyRingOtherVersion, AnotherFileLoadedInBetweenLeavesTheKeyRingChecked) {
  TnXMLDocClass a, b, imported;
  Open(a);
  Open(b);
  Configure(imported);
  imported.FileName = Path("import.xml");
  ASSERT_TRUE(SaveVersion(imported, "i"));
  ASSERT_TRUE(a.Load(imported.FileName));
  a.AssignFileName(name_);
  a.FreeTree();
  ASSERT_TRUE(SaveVersion(b, "b1"));
  TakeErrorBoxes();
  ASSERT_TRUE(SaveVersion(a, "a1"));
  EXPECT_TRUE(ToldOfOtherVersion(TakeErrorBoxes(), BackupFileName(name_, 1)));
  EXPECT_EQ(VersionOf(a, BackupFileName(name_, 1)), "b1");
}

TEST_P(KeyRingOtherVersion, ADocumentSavingAloneTellsNothing) {
  TnXMLDocClass loaded, fresh;
  Open(loaded);
  Configure(fresh);
  fresh.FileName = Path("new.xml");
  for (const char* version : {"1", "2", "3"}) {
    ASSERT_TRUE(SaveVersion(loaded, version));
    ASSERT_TRUE(SaveVersion(fresh, version));
  }
  EXPECT_TRUE(TakeErrorBoxes().empty());
  EXPECT_EQ(VersionOf(loaded, BackupFileName(name_, 1)), "2");
}

TEST_P(KeyRingOtherVersion, SavingUnderAnotherNameComparesNothing) {
  TnXMLDocClass a, b;
  Open(a);
  Open(b);
  ASSERT_TRUE(SaveVersion(b, "b1"));
  const std::string other = Path("other.xml");
  TnXMLDocClass existing;
  Configure(existing);
  existing.FileName = other;
  ASSERT_TRUE(SaveVersion(existing, "x"));
  TakeErrorBoxes();

  for (const std::string& newName : {Path("copy.xml"), other}) {
    a.AssignFileName(newName);
    a.FreeTree();
    ASSERT_TRUE(SaveVersion(a, "a1"));
    EXPECT_TRUE(TakeErrorBoxes().empty()) << newName;
  }
  EXPECT_EQ(VersionOf(a, name_), "b1");
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, KeyRingOtherVersion,
                         ::testing::Values(KeyRingFormat::Plain, KeyRingFormat::Legacy,
                                           KeyRingFormat::Strong),
                         [](const auto& info) {
                           return info.param == KeyRingFormat::Plain    ? "Plain"
                                  : info.param == KeyRingFormat::Legacy ? "Encrypted"
                                                                        : "Strong";
                         });

}  // namespace
}  // namespace tn
