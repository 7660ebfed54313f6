// The strong format from the user's side: a new key ring is written in it, "Change
// Passphrase..." moves an old file to it, "Encrypt..." turns a plain run into an
// encrypted one beside the plain file.
#include "document/xml_doc.h"
#include "e2e_fixture.h"
#include "resources/command_ids.h"
#include "storage/strong_format.h"
#include "xml/xml_read.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

// Runs the whole program on files in the test's directory, then judges the result by the bytes
// left on disk and by opening the file again in a second run. Answers to dialogs and message boxes
// are queued before the step that raises them, so they must stay ahead of the Run call or key
// presses they serve. The function given to Run acts on the open window and ends by choosing menu
// item 264, after which Run returns the exit code. Message boxes add up across runs until cleared,
// so the tests clear them before counting again.
KeyRingFormat FormatOf(const fs::path& path) {
  const std::string bytes = FileText(path);
  return FormatOfBytes(bytes.data(), bytes.size());
}

std::string ItemText(HWND dlg, ULONG id) {
  char text[256] = "";
  WinQueryWindowText(WinWindowFromID(dlg, id), sizeof text, text);
  return text;
}

// Fills the three fields (the first one only when shown) and presses OK.
void TypeAndConfirm(HWND dlg, const std::string& current, const std::string& first,
                    const std::string& second) {
  // The field is hidden when a plain run is being encrypted; current is then ignored and callers
  // pass an empty string.
  if (WinIsWindowVisible(WinWindowFromID(dlg, ids::CurrentPassphraseField)))
    PmTestSetText(WinWindowFromID(dlg, ids::CurrentPassphraseField), current);
  PmTestSetText(WinWindowFromID(dlg, ids::NewPassphraseField), first);
  PmTestSetText(WinWindowFromID(dlg, ids::RepeatPassphraseField), second);
  PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  // Refused input leaves the dialog open with its reason in PassphraseChangeProblem, so a caller
  // can read that text and try again on the same dlg.
  PmTestPumpUntilIdle();
}

class PassphraseJourney : public ProgramRun {
 protected:
  // Saves through the document class, since a key ring made in the program's window comes out in
  // the strong format. ASSERT_TRUE leaves only this helper; the calling test carries on after a
  // failure.
  void WriteOldFormatFamily(const std::string& name, const std::string& passphrase) {
    TnXMLDocClass doc;
    doc.Tree = ReadXmlText(FamilyKeyRing(), "<family>");
    doc.Encrypted = true;
    doc.EncryptedFormat = KeyRingFormat::Legacy;
    doc.SetPassphrase(passphrase);
    doc.FileName = Path(name);
    ASSERT_TRUE(doc.Save());
  }
  // Opens name with passphrase and returns its page names (none when refused).
  Strings PagesOpenedWith(const std::string& name, const std::string& passphrase) {
    AnswerPassphrase(passphrase);
    Strings pages;
    const int rc = Run({Path(name)}, [&] {
      // The names must be read before item 264 ends the run, because the window's pages exist only
      // while it lasts.
      pages = PageNames();
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
    });
    EXPECT_EQ(rc, 0);
    return pages;
  }
};

TEST_F(PassphraseJourney, ANewEncryptedKeyRingIsWrittenInTheStrongFormat) {
  AnswerPassphrase("correct horse battery");
  const int rc = Run({}, [] {
    EXPECT_FALSE(MenuItemEnabled(256, ids::Encrypt));
    EXPECT_TRUE(MenuItemEnabled(256, ids::ChangePassphrase));
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  // Run got no file name, so the program named the file itself when the first record was made.
  EXPECT_EQ(FormatOf(Path("new.crp")), KeyRingFormat::Strong);
  EXPECT_EQ(PmTestMessageBoxes().size(), 0u);
  EXPECT_EQ(PagesOpenedWith("new.crp", "correct horse battery"), Strings{"Blank"});
}

TEST_F(PassphraseJourney, ChangingThePassphraseMovesAnOldFileToTheStrongFormat) {
  WriteOldFormatFamily("family.crp", "old words");
  const std::string oldBytes = FileText(Path("family.crp"));
  AnswerPassphrase("old words");
  PmTestAnswerNextMessageBox(MBID_OK);  // told of the older format
  const int rc = Run({Path("family.crp")}, [&] {
    // The notice appears while the file is being opened, so it is already counted when this
    // function starts.
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_EQ(PmTestMessageBoxes()[0].text.rfind("This key ring uses the older, weaker encryption", 0), 0u);
    EXPECT_NE(PmTestMessageBoxes()[0].text.find("Change Passphrase..."), std::string::npos);
    PmTestAnswerNextDialog(ids::PassphraseChangeDialog, [](HWND dlg) {
      // Each refused attempt has one fault: first a wrong current passphrase, then new ones
      // differing in the last letter, then two that match but are empty. Only the fourth attempt
      // goes through.
      TypeAndConfirm(dlg, "wrong words", "new words", "new words");
      EXPECT_EQ(ItemText(dlg, ids::PassphraseChangeProblem), "The current passphrase is not right.");
      TypeAndConfirm(dlg, "old words", "new words", "new wordz");
      EXPECT_EQ(ItemText(dlg, ids::PassphraseChangeProblem), "The two new passphrases are not the same.");
      TypeAndConfirm(dlg, "old words", "", "");
      EXPECT_EQ(ItemText(dlg, ids::PassphraseChangeProblem), "The new passphrase may not be empty.");
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_change_passphrase.png")));
      TypeAndConfirm(dlg, "old words", "new words", "new words");
    });
    PmTestPressKey(Qt::Key_F, Qt::AltModifier);  // "~File"
    PmTestPressKey(Qt::Key_P);                   // "Change ~Passphrase..."
    PmTestPumpUntilIdle();
    // Opening the file already showed the passphrase question, so only the last dialog in the list
    // is compared.
    EXPECT_EQ(PmTestDialogsShown().back(), ids::PassphraseChangeDialog);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FormatOf(Path("family.crp")), KeyRingFormat::Strong);
  // Saved at the change and on the way out; the backups keep their formats.
  EXPECT_EQ(FormatOf(Path("family.BK1")), KeyRingFormat::Strong);
  // Two saves push the old file down twice: the change moves it to BK1, the exit moves it on to
  // BK2. Comparing inside EXPECT_TRUE keeps encrypted bytes out of a failure message.
  EXPECT_TRUE(FileText(Path("family.BK2")) == oldBytes);
  PmTestClearMessageBoxes();
  PmTestAnswerNextMessageBox(MBID_CANCEL);  // the refusal
  // A refused passphrase does not end the program: it goes on with a single blank page and still
  // exits with 0.
  EXPECT_EQ(PagesOpenedWith("family.crp", "old words"), Strings{"Blank"});
  ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
  EXPECT_NE(PmTestMessageBoxes()[0].text.find(kStrongDamagedText), std::string::npos);
  PmTestClearMessageBoxes();
  EXPECT_EQ(PagesOpenedWith("family.crp", "new words"), (Strings{"Mail", "Bank", "Shopping"}));
  EXPECT_EQ(PmTestMessageBoxes().size(), 0u);  // nothing more to tell
}

TEST_F(PassphraseJourney, EncryptingAPlainRunWritesAStrongFileBesideThePlainOne) {
  WriteFile(Path("keys.xml"), FamilyKeyRing());
  // Occupies the name the encrypted copy would otherwise take, so the program must pick keys-2.crp
  // and leave this file untouched.
  WriteFile(Path("keys.crp"), "someone else's file");
  PmTestAnswerNextMessageBox(MBID_OK);  // where the files are
  const int rc = Run({Path("keys.xml")}, [&] {
    EXPECT_TRUE(MenuItemEnabled(256, ids::Encrypt));
    EXPECT_FALSE(MenuItemEnabled(256, ids::ChangePassphrase));
    EXPECT_FALSE(MenuItemEnabled(256, 266));
    PmTestAnswerNextDialog(ids::PassphraseChangeDialog, [](HWND dlg) {
      EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(dlg, ids::CurrentPassphraseField)));
      // Two empty entries match each other, so this reaches the check for emptiness, not the one
      // for a mismatch.
      TypeAndConfirm(dlg, "", "", "");
      EXPECT_EQ(ItemText(dlg, ids::PassphraseChangeProblem), "The new passphrase may not be empty.");
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_encrypt.png")));
      TypeAndConfirm(dlg, "", "sealed now", "sealed now");
    });
    PmTestPressKey(Qt::Key_F, Qt::AltModifier);  // "~File"
    PmTestPressKey(Qt::Key_C);                   // "En~crypt..."
    PmTestPumpUntilIdle();
    // The same run now works on the new file, which is why the three menu items checked before
    // have swapped their states.
    EXPECT_EQ(Title(), "TresnikMini-----" + Path("keys-2.crp"));
    EXPECT_FALSE(MenuItemEnabled(256, ids::Encrypt));
    EXPECT_TRUE(MenuItemEnabled(256, ids::ChangePassphrase));
    EXPECT_TRUE(MenuItemEnabled(256, 266));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
  EXPECT_NE(PmTestMessageBoxes()[0].text.find(Path("keys-2.crp")), std::string::npos);
  EXPECT_NE(PmTestMessageBoxes()[0].text.find(Path("keys.xml")), std::string::npos);
  EXPECT_EQ(FileText(Path("keys.xml")), FamilyKeyRing());  // the plain file stays
  EXPECT_EQ(FileText(Path("keys.crp")), "someone else's file");
  EXPECT_EQ(FormatOf(Path("keys-2.crp")), KeyRingFormat::Strong);
  PmTestClearMessageBoxes();
  EXPECT_EQ(PagesOpenedWith("keys-2.crp", "sealed now"), (Strings{"Mail", "Bank", "Shopping"}));
}

}  // namespace
}  // namespace tn::e2e
