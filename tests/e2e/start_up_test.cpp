// Start-up: where the main window goes, when the encryption question is asked, what the
// menu bar holds, and what refuses to end the program early.
#include <sys/stat.h>

#include "resources/command_ids.h"
#include "e2e_fixture.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

std::vector<LONG> Box(HWND hwnd) {
  SWP s{};
  WinQueryWindowPos(hwnd, &s);
  return {s.x, s.y, s.cx, s.cy};
}

class StartUp : public ProgramRun {};

TEST_F(StartUp, WithoutArgumentTheQuestionComesOverThePlacedFrame) {
  std::vector<LONG> frameAtDialog;
  bool frameEnabledAtDialog = true;
  PmTestAnswerNextDialog(PasswordDialogId, [&](HWND dlg) {
    frameAtDialog = Box(PageManager->Frame);
    frameEnabledAtDialog = WinIsWindowEnabled(PageManager->Frame);
    PmTestPressButton(WinWindowFromID(dlg, DontEncryptButton));
  });
  bool ran = false;
  int rc = Run({}, [&] {
    ran = true;
    EXPECT_EQ(Title(), kInitialTitle);
    EXPECT_EQ(PageNames(), Strings{"Blank"});
    EXPECT_FALSE(PmTestWidgetOf(Frame())->windowIcon().isNull());
    // The desktop finds the program's entry and icon by its name, whatever started it.
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "tnpad");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), Frame());
    // Import and export need an encrypted run.
    EXPECT_FALSE(MenuItemEnabled(256, 266));
    EXPECT_FALSE(MenuItemEnabled(256, 267));
    EXPECT_FALSE(PmTestChooseMenuItem(Frame(), 267));
    // Copy To and Move To hold the first page's item only.
    HWND menu = WinWindowFromID(Frame(), FID_MENU);
    EXPECT_EQ(PmTestMenuTexts(FindSubmenu(menu, 293)), Strings{"Blank"});
    EXPECT_EQ(PmTestMenuTexts(FindSubmenu(menu, 294)), Strings{"Blank"});
    // The notebook fills what the menu bar and the toolbar docked at the top leave.
    HWND toolbar = FindWindowById(Frame(), 1001);
    ASSERT_NE(toolbar, 0u);
    const std::vector<LONG> notebook = Box(PageManager->Notebook), tb = Box(toolbar);
    EXPECT_EQ(notebook[1] + notebook[3], tb[1]);
    EXPECT_EQ(tb[1] + tb[3], 576 - WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
    // Without a selected record the record commands do nothing.
    Press(260);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 2000));  // "~CopyTo" / "Blank"
    EXPECT_EQ(PmTestDialogsShown().size(), 1u);
    EXPECT_TRUE(Page(0)->Records().empty());
    // Deleting the only page leaves a blank one.
    PmTestPressKey(Qt::Key_P, Qt::AltModifier);
    PmTestPressKey(Qt::Key_D);
    PmTestPumpUntilIdle();
    EXPECT_EQ(PageNames(), Strings{"Blank"});
    // Saving a key ring that has no name writes nothing.
    Press(258);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestDialogsShown(), std::vector<ULONG>{PasswordDialogId});
  // Centred at three quarters of the 1024 x 768 desktop.
  EXPECT_EQ(frameAtDialog, (std::vector<LONG>{128, 96, 768, 576}));
  EXPECT_FALSE(frameEnabledAtDialog);
  EXPECT_TRUE(fs::is_empty(dir_));
}

// Opened, the key ring's records have the keys: Down cursors the first record, Enter
// opens it.
TEST_F(StartUp, TheRecordsTakeTheKeysFromTheStart) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  std::string opened;
  PmTestAnswerNextDialog(RecordDialogId, [&](HWND dlg) {
    char text[64] = "";
    WinQueryDlgItemText(dlg, DescriptionField, sizeof text, text);
    opened = text;
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(Run({"family.xml"},
                [] {
                  PmTestPressKey(Qt::Key_Down);
                  PmTestPressKey(Qt::Key_Return);
                }),
            0);
  EXPECT_EQ(opened, "Post office");
}

TEST_F(StartUp, OnlyANameEndingInCrpIsAskedAbout) {
  const struct {
    const char* argument;
    bool asks;
  } cases[] = {
      {"keys.xml", false},     {"keys", false},          {"notes.txt", false},
      {"old.crp/keys", false}, {"dir.x/Keys.cRp", true}, {"missing.CRP", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    PmTestClearDialogs();
    if (c.asks) AnswerPassphrase("a passphrase");
    EXPECT_EQ(Run({c.argument},
                  [] {
                    EXPECT_EQ(PageNames(), Strings{"Blank"});
                    EXPECT_EQ(Title(), kInitialTitle);  // a missing file is not loaded
                  }),
              0);
    EXPECT_EQ(PmTestDialogsShown().size(), c.asks ? 1u : 0u);
  }
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}

// A name that leads nowhere is the key ring still to be made: its first record names the
// key ring after it, unless its folder is missing or the name says the other mode.
TEST_F(StartUp, ANameThatLeadsNowhereIsTheKeyRingItsFirstRecordMakes) {
  fs::create_directory(Path("ring"));
  const struct {
    const char* argument;
    bool encrypts;  // the answer to the question, which only ".crp" gets
    const char* named;
  } cases[] = {
      {"keys.crp", true, "keys.crp"},
      {"ring/keys.xml", false, "ring/keys.xml"},
      {"notes", false, "notes"},
      {"plain.crp", false, "new.xml"},  // no plain text under a name that says encrypted
      {"missing/keys.xml", false, "new.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    fs::remove(Path("new.xml"));
    if (c.encrypts)
      AnswerPassphrase("a passphrase");
    else if (std::string_view(c.argument).ends_with(".crp"))
      AnswerWrongPassphrases({}, "");  // "Don't encrypt"
    EXPECT_EQ(Run({c.argument},
                  [&] {
                    AcceptNextRecordDialog();
                    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::NewRecord));
                    EXPECT_EQ(Title(), std::string("TresnikMini-----") + c.named);
                    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Exit));
                  }),
              0);
    ASSERT_TRUE(fs::exists(Path(c.named)));
    EXPECT_EQ(FileText(Path(c.named)).rfind("<?xml", 0) == 0, !c.encrypts);
    if (std::string(c.named) != c.argument) {
      EXPECT_FALSE(fs::exists(Path(c.argument)));
    }
    PmTestClearDialogs();
  }
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}

// Something that is not a regular file is refused with the message that says so, and
// nothing takes its name.
TEST_F(StartUp, ANamedPipeOrAFolderOnTheCommandLineIsRefusedAloud) {
  ASSERT_EQ(::mkfifo(Path("pipe.xml").c_str(), 0600), 0);
  fs::create_directory(Path("folder.xml"));
  for (const char* argument : {"pipe.xml", "folder.xml"}) {
    SCOPED_TRACE(argument);
    PmTestClearMessageBoxes();
    EXPECT_EQ(Run({argument}, [] { EXPECT_EQ(Title(), kInitialTitle); }), 0);
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_EQ(PmTestMessageBoxes()[0].text, "INVALID FILE NAME! Use a different file name");
  }
}

TEST_F(StartUp, ClosingTheMainWindowDuringTheQuestionIsRefused) {
  bool dialogStillUp = false;
  PmTestAnswerNextDialog(PasswordDialogId, [&](HWND dlg) {
    PmTestWidgetOf(PageManager->Frame)->close();
    PmTestPumpUntilIdle();
    dialogStillUp = WinIsWindowVisible(dlg);
    PmTestPressButton(WinWindowFromID(dlg, DontEncryptButton));
  });
  bool ran = false;
  EXPECT_EQ(Run({}, [&] { ran = true; }), 0);
  EXPECT_TRUE(dialogStillUp);
  EXPECT_TRUE(ran);  // the program went on into its loop
}

}  // namespace
}  // namespace tn::e2e
