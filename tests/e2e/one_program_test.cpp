// One program per key ring: a key ring another tnpad holds is opened read-only (and never
// written) or left alone; a lock left by a program that is gone is taken over; a name
// another tnpad holds is never saved to.
#include <unistd.h>

#include "resources/command_ids.h"
#include "e2e_fixture.h"
#include "storage/keyring_lock.h"
#include "xml_oracle.h"

namespace tn::e2e {
namespace {

class OneProgram : public ProgramRun {
 protected:
  std::string LockFile(const std::string& name) const { return Path("." + name + ".lock"); }
  static std::string Ours() { return std::to_string(::getpid()) + "\n" + LockHostName() + "\n"; }
};

TEST_F(OneProgram, HeldKeyRingOpensReadOnlyAndIsNeverWritten) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  KeyRingLock other = KeyRingLock::Acquire(Path("family.xml"));  // the first tnpad
  ASSERT_TRUE(other.Owned());
  PmTestAnswerNextMessageBox(MBID_YES);
  int rc = Run({"family.xml"}, [&] {
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_EQ(PmTestMessageBoxes()[0].title, "Key Ring in Use");
    EXPECT_NE(PmTestMessageBoxes()[0].text.find("family.xml is open in another tnpad (process " +
                                                std::to_string(::getpid())),
              std::string::npos)
        << PmTestMessageBoxes()[0].text;
    EXPECT_EQ(Title(), "TresnikMini-----family.xml (read-only)");
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Mail", "Bank", "Shopping"}));
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    EXPECT_EQ(Page(0)->Records().size(), 3u);
    PmTestAnswerNextMessageBox(MBID_OK);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 258));  // "~Save..."
    ASSERT_EQ(PmTestMessageBoxes().size(), 2u);
    EXPECT_EQ(PmTestMessageBoxes()[1].title, "Read-Only");
    WinPostMsg(Frame(), WM_CLOSE, nullptr, nullptr);  // closing saves, but not here
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FileText(Path("family.xml")), original);
  EXPECT_FALSE(fs::exists(Path("family.BK1")));
  EXPECT_FALSE(fs::exists(Path("NOW-WORK")));
  EXPECT_EQ(FileText(LockFile("family.xml")), Ours());  // still the first one's
}

// "No": the program ends at once, before it asks for a passphrase or reads the file.
TEST_F(OneProgram, HeldKeyRingLeftAloneEndsTheProgram) {
  WriteFile(Path("family.crp"), "not read at all");
  KeyRingLock other = KeyRingLock::Acquire(Path("family.crp"));
  PmTestAnswerNextMessageBox(MBID_NO);
  bool scriptRan = false;
  int rc = Run({"family.crp"}, [&] { scriptRan = true; });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(scriptRan);
  ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
  EXPECT_EQ(PmTestMessageBoxes()[0].title, "Key Ring in Use");
  EXPECT_TRUE(PmTestDialogsShown().empty());
  EXPECT_EQ(FileText(Path("family.crp")), "not read at all");
}

// A lock whose program is gone is taken over without a word; the run's lock goes at the end.
TEST_F(OneProgram, StaleLockIsTakenOverAndTheLockGoesAtTheEnd) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  WriteFile(LockFile("family.xml"), std::to_string(gone) + "\n" + LockHostName() + "\n");
  std::string lockDuringRun;
  int rc = Run({"family.xml"}, [&] {
    EXPECT_TRUE(PmTestMessageBoxes().empty());
    EXPECT_EQ(Title(), "TresnikMini-----family.xml");
    lockDuringRun = FileText(LockFile("family.xml"));
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(lockDuringRun, Ours());
  EXPECT_FALSE(fs::exists(LockFile("family.xml")));
  EXPECT_TRUE(fs::exists(Path("family.BK1")));  // saved as usual
}

// "Load..." of a key ring another tnpad holds: No keeps the key ring on show, Yes shows the
// other one read-only; either way the one on show was saved first, the other never.
TEST_F(OneProgram, LoadingAHeldKeyRing) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const std::string other = FamilyKeyRing("other-program");
  WriteFile(Path("other.xml"), other);
  KeyRingLock held = KeyRingLock::Acquire(Path("other.xml"));
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    PmTestAnswerNextFileDialog(Path("other.xml"));
    PmTestAnswerNextMessageBox(MBID_NO);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 257));  // "~Load..."
    EXPECT_EQ(Title(), "TresnikMini-----family.xml");
    EXPECT_EQ(Page(0)->Records().size(), 3u);
    PmTestAnswerNextFileDialog(Path("other.xml"));
    PmTestAnswerNextMessageBox(MBID_YES);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 257));
    EXPECT_EQ(Title(), "TresnikMini-----" + Path("other.xml") + " (read-only)");
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestMessageBoxes().size(), 2u);
  EXPECT_EQ(FileText(Path("other.xml")), other);
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Item").size(), 3u);
  EXPECT_FALSE(fs::exists(LockFile("family.xml")));  // let go once another key ring was shown
}

// Save as onto a key ring another tnpad holds is refused; a first record does not name
// the key ring after a name another tnpad took but has not saved yet.
TEST_F(OneProgram, NamesOtherProgramsHoldAreNotSavedTo) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  KeyRingLock otherFile = KeyRingLock::Acquire(Path("other.xml"));
  KeyRingLock otherNew = KeyRingLock::Acquire(Path("new.xml"));
  int rc = Run({"family.xml"}, [&] {
    PmTestAnswerNextFileDialog(Path("other.xml"));
    PmTestAnswerNextMessageBox(MBID_OK);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 259));  // "Save ~as..."
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_NE(PmTestMessageBoxes()[0].text.find("Nothing was saved there."), std::string::npos);
    EXPECT_EQ(Title(), "TresnikMini-----family.xml");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(fs::exists(Path("other.xml")));

  PmTestAnswerNextDialog(PasswordDialogId,
                         [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DontEncryptButton)); });
  rc = Run({}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    EXPECT_EQ(Title(), "TresnikMini-----new-2.xml");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(fs::exists(Path("new-2.xml")));
  EXPECT_FALSE(fs::exists(Path("new.xml")));
}

// "Encrypt..." moves the run to family.crp: from then on the run holds that file, so that
// another tnpad (or tnpad-cli) cannot write it meanwhile, and lets the plain one go.
TEST_F(OneProgram, EncryptingHoldsTheEncryptedFileAndLetsThePlainOneGo) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [&] {
    PmTestAnswerNextDialog(ids::PassphraseChangeDialog, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, ids::NewPassphraseField), "sealed now");
      PmTestSetText(WinWindowFromID(dlg, ids::RepeatPassphraseField), "sealed now");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    PmTestAnswerNextMessageBox(MBID_OK);  // where the files are
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Encrypt));
    ASSERT_TRUE(fs::exists(Path("family.crp")));
    EXPECT_EQ(FileText(LockFile("family.crp")), Ours());
    EXPECT_FALSE(fs::exists(LockFile("family.xml")));
    KeyRingLock second = KeyRingLock::Acquire(Path("family.crp"));  // a second tnpad
    EXPECT_EQ(second.GetState(), KeyRingLock::State::HeldElsewhere);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(fs::exists(LockFile("family.crp")));
}

// A key ring and a symbolic link to it are one key ring: a run on the link holds the file's
// lock, so another tnpad on the file is told, and the run itself may save under the
// file's own name.
TEST_F(OneProgram, ALinkAndItsFileAreOneKeyRing) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  fs::create_symlink("family.xml", Path("link.xml"));
  {
    KeyRingLock other = KeyRingLock::Acquire(Path("family.xml"));  // the first tnpad
    PmTestAnswerNextMessageBox(MBID_NO);
    bool scriptRan = false;
    EXPECT_EQ(Run({"link.xml"}, [&] { scriptRan = true; }), 0);
    EXPECT_FALSE(scriptRan);
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_EQ(PmTestMessageBoxes()[0].title, "Key Ring in Use");
  }
  PmTestClearMessageBoxes();
  int rc = Run({"link.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    PmTestAnswerNextFileDialog(Path("family.xml"));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 259));  // "Save ~as..."
    EXPECT_TRUE(PmTestMessageBoxes().empty());
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Item").size(), 3u);
  EXPECT_FALSE(fs::exists(LockFile("family.xml")));
}

// A read-only run that encrypts works on family.crp, a file of its own: it is written, not
// only announced, and the plain file another tnpad holds stays as it was.
TEST_F(OneProgram, EncryptingAReadOnlyRunWritesTheEncryptedFile) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  KeyRingLock other = KeyRingLock::Acquire(Path("family.xml"));
  ASSERT_TRUE(other.Owned());
  PmTestAnswerNextMessageBox(MBID_YES);  // read-only
  int rc = Run({"family.xml"}, [&] {
    ASSERT_EQ(Title(), "TresnikMini-----family.xml (read-only)");
    PmTestAnswerNextDialog(ids::PassphraseChangeDialog, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, ids::NewPassphraseField), "sealed now");
      PmTestSetText(WinWindowFromID(dlg, ids::RepeatPassphraseField), "sealed now");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    PmTestAnswerNextMessageBox(MBID_OK);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Encrypt));
    EXPECT_EQ(Title().find("(read-only)"), std::string::npos) << Title();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  ASSERT_TRUE(fs::exists(Path("family.crp")));
  EXPECT_NE(FileText(Path("family.crp")).substr(0, 5), "<?xml");
  EXPECT_EQ(FileText(Path("family.xml")), original);
  EXPECT_EQ(FileText(LockFile("family.xml")), Ours());  // still the first one's
}

}  // namespace
}  // namespace tn::e2e
