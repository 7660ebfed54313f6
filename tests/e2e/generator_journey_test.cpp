// New passwords as a person makes them: "New" opens the record with a generated password,
// the Generate button replaces it, Cancel takes the new record away; the settings file
// gives the generator's defaults and the view new pages start in, and the Settings dialog
// changes both and writes them.
#include <sstream>

#include "resources/command_ids.h"
#include "e2e_fixture.h"
#include "xml_oracle.h"

namespace tn::e2e {
namespace {

namespace ids = tn::ids;
using Strings = std::vector<std::string>;

// Reads the texts of dialog fields, counts the words of passphrases and asks a page's container
// for its view, so that the tests can follow a generated password from the dialog into the saved
// key ring. Each dialog is answered by a callback queued before the step that opens it, and a
// dialog opened from another one is queued inside the outer callback. Values read there are kept
// in variables outside Run, because the dialogs are gone when the final checks are made. Settings
// go either from the file into the program or from the Settings dialog into the file.
std::string ItemText(HWND dlg, ULONG id) {
  char text[1024] = "";
  WinQueryDlgItemText(dlg, id, sizeof text, text);
  return text;
}

// Splits at white space, so a passphrase of six words gives 6, a password without spaces 1 and an
// empty text 0.
int WordCount(const std::string& text) {
  std::istringstream in(text);
  int count = 0;
  for (std::string word; in >> word;) ++count;
  return count;
}

// Asks the container itself, so the answer is the view in use and not the one in the settings.
bool InIconView(const ContainerClass* page) {
  CNRINFO info{};
  WinSendMsg(page->CnrWindow, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
  return (info.flWindowAttr & CV_ICON) != 0;
}

class GeneratorJourney : public ProgramRun {
 protected:
  // A button with its text under the icon is taller than one without, which makes the height a
  // sign of the toolbar setting.
  static LONG ButtonHeight(ULONG id) {
    SWP swp{};
    WinQueryWindowPos(FindWindowById(Frame(), id), &swp);
    return swp.cy;
  }
  std::string SettingsFile() const { return ConfigHome() + "/tnpad/tnpad.conf"; }
};

TEST_F(GeneratorJourney, NewOpensTheRecordWithAGeneratedPasswordThatGenerateReplaces) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  std::string first, user, word, phrase;
  int rc = Run({"family.xml"}, [&] {
    PmTestAnswerNextDialog(RecordDialogId, [&](HWND dlg) {
      first = ItemText(dlg, PasswordField);
      user = ItemText(dlg, UserField);
      word = ItemText(dlg, ids::RecStrengthWord);
      // Queued from within the record dialog's callback, because the generator only opens when the
      // Generate button is pressed below.
      PmTestAnswerNextDialog(ids::GeneratorDialog, [&](HWND gen) {
        PmTestPressButton(WinWindowFromID(gen, ids::GenPassphraseCheck));
        EXPECT_TRUE(PmTestGrabPng(gen, PmTestScreenshotPath("e2e/dialog_generator.png")));
        PmTestPressButton(WinWindowFromID(gen, DID_OK));
      });
      PmTestPressButton(WinWindowFromID(dlg, ids::RecGenerateButton));
      // Read after the generator has closed with OK, so this is the passphrase that took the place
      // of the text in "first".
      phrase = ItemText(dlg, PasswordField);
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_record_new.png")));
      PmTestSetText(WinWindowFromID(dlg, DescriptionField), "Library");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    EXPECT_EQ(Descriptions(Page(0)), (Strings{"Post office", "Work mail", "Library"}));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  // No settings file is written in this test, so the password has the default length of 24.
  EXPECT_EQ(first.size(), 24u);
  EXPECT_EQ(user, "New");
  EXPECT_EQ(word, "excellent");
  EXPECT_EQ(WordCount(phrase), 6) << phrase;
  // The file must hold the passphrase, not the password the dialog opened with.
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Item[@description='Library']/@password"),
            Strings{phrase});
}

// Cancel takes the new record away again: nothing to clean up, the key ring stays unnamed.
TEST_F(GeneratorJourney, CancelTakesTheNewRecordAway) {
  // Queued before Run, so the answer is waiting even if the dialog comes up before the lambda gets
  // control.
  PmTestAnswerNextDialog(PasswordDialogId,
                         [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DontEncryptButton)); });
  int rc = Run({}, [&] {
    PmTestAnswerNextDialog(RecordDialogId, [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL)); });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    EXPECT_TRUE(Page(0)->Records().empty());
    EXPECT_EQ(Title(), kInitialTitle);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  // With the record taken away there is nothing to save, so leaving the program writes neither a
  // key ring nor a NOW-WORK.
  EXPECT_FALSE(fs::exists(Path("new.xml")));
  EXPECT_FALSE(fs::exists(Path("NOW-WORK")));
}

// The settings file's generator defaults make the new record's password, and its view the
// pages'.
TEST_F(GeneratorJourney, TheSettingsFileGivesTheDefaults) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  // The folder has to exist before the file can be written, and the file before Run, since the
  // pages are expected in icon view as soon as the lambda starts.
  fs::create_directories(ConfigHome() + "/tnpad");
  WriteFile(SettingsFile(), "[Generator]\nLength=40\nSymbols=false\n[View]\nDefault=icon\n");
  std::string password;
  int rc = Run({"family.xml"}, [&] {
    // The first and the last of the three pages loaded from the key ring, which carry the default
    // view as well.
    EXPECT_TRUE(InIconView(Page(0)) && InIconView(Page(2)));
    PmTestAnswerNextDialog(RecordDialogId, [&](HWND dlg) {
      password = ItemText(dlg, PasswordField);
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(password.size(), 40u);
  // Symbols=false must leave none of these characters in the password; the text is printed if one
  // is found.
  EXPECT_EQ(password.find_first_of("!#$%&()*+,-./:;<=>?@[]^_{|}~"), std::string::npos) << password;
}

TEST_F(GeneratorJourney, SettingsDialogChangesAndWritesTheSettings) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  std::string password;
  int rc = Run({"family.xml"}, [&] {
    EXPECT_FALSE(InIconView(Page(0)));
    // Measured before the dialog changes the toolbar, to compare with afterwards.
    const LONG plainHeight = ButtonHeight(257);
    PmTestAnswerNextDialog(ids::SettingsDialog, [](HWND dlg) {
      PmTestPressButton(WinWindowFromID(dlg, ids::SetIconViewCheck));
      PmTestPressButton(WinWindowFromID(dlg, ids::SetToolbarTextsCheck));
      PmTestSetText(WinWindowFromID(dlg, ids::SetClipboardSpin), "45");
      // The Settings dialog opens the same generator dialog, but here OK sets the default for
      // later passwords instead of filling in a field.
      PmTestAnswerNextDialog(ids::GeneratorDialog, [](HWND gen) {
        PmTestPressButton(WinWindowFromID(gen, ids::GenPassphraseCheck));
        PmTestPressButton(WinWindowFromID(gen, DID_OK));
      });
      PmTestPressButton(WinWindowFromID(dlg, ids::SetGeneratorButton));
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_settings.png")));
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Settings));  // "~File" / "Settin~gs..."
    char text[64] = "";
    WinQueryWindowText(FindWindowById(Frame(), 257), sizeof text, text);
    // The text after the tab is the label that now stands under the icon.
    EXPECT_STREQ(text, "#257\tOpen");
    EXPECT_GT(ButtonHeight(257), plainHeight);
    Screenshot("journey_settings_applied");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 281));            // "~Page" / "~New"
    EXPECT_TRUE(InIconView(Page(3)));
    EXPECT_FALSE(InIconView(Page(0)));  // pages on show keep their view
    // The dialog is left as it opened: its password must already follow the new default and be a
    // passphrase of six words.
    PmTestAnswerNextDialog(RecordDialogId, [&](HWND dlg) {
      password = ItemText(dlg, PasswordField);
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(WordCount(password), 6) << password;
  const std::string written = FileText(SettingsFile());
  // One line for each choice made in the two dialogs, 45 being the number typed into the clipboard
  // field.
  for (const char* line : {"Default=icon", "ClearSeconds=45", "Passphrase=true", "TextsUnderIcons=true"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
  // The key ring holds none of it.
  EXPECT_EQ(FileText(Path("family.xml")).find("Passphrase"), std::string::npos);
}

}  // namespace
}  // namespace tn::e2e
