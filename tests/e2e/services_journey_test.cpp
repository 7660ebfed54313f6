// The clipboard, a page's program, and loading another key ring.
#include <sys/stat.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>

#include "resources/command_ids.h"
#include "e2e_fixture.h"
#include "xml_oracle.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

class ServicesJourney : public ProgramRun {
 protected:
  // A record's pop-up menu item, chosen with the mouse.
  static void ChooseFromPopup(std::size_t page, const std::string& description, USHORT item) {
    Select(page, description);
    ASSERT_TRUE(
        PmTestClickRecord(Page(page)->CnrWindow, Record(Page(page), description)->Core(), nullptr, 2));
    HWND popup = PmTestShownPopupMenu();
    ASSERT_NE(popup, 0u);
    ASSERT_TRUE(PmTestChooseMenuItem(popup, item));
    PmTestPumpUntilIdle();
  }
  // Waits up to five seconds for a file to appear.
  static bool Appears(const fs::path& path) {
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(path) && clock.elapsed() < 5000) PmTestPumpFor(50);
    return fs::exists(path);
  }
};

// The delay is the user's setting (30 s at first); the tests here take a short one so
// they need not wait out the real half minute.
class ClipboardJourney : public ServicesJourney {
 protected:
  static constexpr ULONG kDelayMs = 2000;
  void SetUp() override {
    ServicesJourney::SetUp();
    UseSettings([](TnSettings& s) {
      s.AutoSave = false;
      s.ClipboardClearSeconds = kDelayMs / 1000;
    });
  }
  void TearDown() override {
    PmSetClipboardSecretDelay(30000);
    ServicesJourney::TearDown();
  }
};

TEST_F(ClipboardJourney, CopiedPasswordLeavesTheClipboardButWhatTheUserCopiedStays) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [&] {
    ChooseFromPopup(0, "Post office", 440);  // "Copy ~Password"
    EXPECT_EQ(PmTestClipboardText(), "Wint3r-Lake");
    // Clipboard managers are asked to keep it out of their history.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    PmTestPumpFor(kDelayMs - 500);
    EXPECT_EQ(PmTestClipboardText(), "Wint3r-Lake");
    PmTestPumpFor(1500);
    EXPECT_EQ(PmTestClipboardText(), "");

    ChooseFromPopup(0, "Post office", 441);  // "Copy ~User": stays
    EXPECT_EQ(PmTestClipboardText(), "anna.berg");
    ChooseFromPopup(1, "Savings bank", 440);
    EXPECT_EQ(PmTestClipboardText(), "Sp4rschwein");
    PmTestSetClipboardText("milk, bread, tea");  // the user copies something else
    Screenshot("journey_clipboard");
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestClipboardText(), "milk, bread, tea");

  rc = Run({"family.xml"}, [&] {
    ChooseFromPopup(1, "Savings bank", 440);
    EXPECT_EQ(PmTestClipboardText(), "Sp4rschwein");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestClipboardText(), "");  // gone with the program
}

// Ctrl+C in the record dialog's Password field: the password goes as "Copy Password" puts
// it, marked for clipboard managers and taken off after the delay. The user name copied
// from its own field stays.
TEST_F(ClipboardJourney, APasswordCopiedOutOfTheRecordDialogLeavesTheClipboardToo) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const int rc = Run({"family.xml"}, [&] {
    const auto copyField = [](ULONG id) {
      PmTestAnswerNextDialog(RecordDialogId, [id](HWND dlg) {
        const HWND field = WinWindowFromID(dlg, id);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field));
        PmTestPressKey(Qt::Key_A, Qt::ControlModifier, field);
        PmTestPressKey(Qt::Key_C, Qt::ControlModifier, field);
        PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
      });
      Press(260);  // "Configure Record"
    };
    Select(0, "Post office");
    copyField(PasswordField);
    EXPECT_EQ(PmTestClipboardText(), "Wint3r-Lake");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    PmTestPumpFor(kDelayMs - 500);
    EXPECT_EQ(PmTestClipboardText(), "Wint3r-Lake");
    PmTestPumpFor(1500);
    EXPECT_EQ(PmTestClipboardText(), "");

    copyField(UserField);
    EXPECT_EQ(PmTestClipboardText(), "anna.berg");
    PmTestPumpFor(kDelayMs + 1000);
    EXPECT_EQ(PmTestClipboardText(), "anna.berg");
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(ServicesJourney, PageProgramStartsInItsDirectoryWithTheUrlAsItsOnlyArgument) {
  fs::create_directory(dir_ / "browser");
  const fs::path script = dir_ / "browser" / "open-url";
  WriteFile(script,
            "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$PWD\" \"$#\" \"$1\" > ran.tmp && mv ran.tmp ran.txt\n");
  fs::permissions(script, fs::perms::owner_all);
  WriteFile(Path("family.xml"), FamilyKeyRing(script.string()));
  const fs::path ran = dir_ / "browser" / "ran.txt";
  int rc = Run({"family.xml"}, [&] {
    Select(0, "Post office");
    Press(263);  // "Execute program"
    ASSERT_TRUE(Appears(ran));
    EXPECT_EQ(FileText(ran), (dir_ / "browser").string() + "\n1\nhttps://mail.example.org\n");
    EXPECT_EQ(fs::current_path(), dir_);  // the program's own directory is back
    fs::remove(ran);

    // A URL left blank is stored as "----" and starts the program without an argument.
    PmTestAnswerNextDialog(RecordDialogId, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, UrlField), "");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    Select(0, "Work mail");
    Press(260);
    EXPECT_STREQ(Record(Page(0), "Work mail")->Url, "----");
    Press(263);
    ASSERT_TRUE(Appears(ran));
    EXPECT_EQ(FileText(ran), (dir_ / "browser").string() + "\n0\n\n");
    EXPECT_TRUE(PmTestMessageBoxes().empty());
    fs::remove(ran);

    // A URL that the program would take for an option is not handed to it.
    PmTestAnswerNextDialog(RecordDialogId, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, UrlField), "--help");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    Select(0, "Work mail");
    Press(260);
    EXPECT_STREQ(Record(Page(0), "Work mail")->Url, "--help");
    PmTestAnswerNextMessageBox(MBID_OK);
    Press(263);
    PmTestPumpFor(1000);
    EXPECT_FALSE(fs::exists(ran));
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);  // the user is told why nothing started
    EXPECT_NE(PmTestMessageBoxes()[0].text.find("begins with \"-\""), std::string::npos);
    Screenshot("journey_execute_program");
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(ServicesJourney, LoadSavesTheKeyRingBeforeReadingTheChosenFile) {
  const std::string family = FamilyKeyRing();
  WriteFile(Path("family.xml"), family);
  const std::string holiday =
      "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Holiday\" info=\"Summer\">\n" +
      DefaultStyle("") +
      "    <Item description=\"Ferry\" user=\"berg\" password=\"Sea-2027\"/>\n  </Page>\n</TresnikData>\n";
  WriteFile(Path("holiday.xml"), holiday);
  int rc = Run({"family.xml"}, [&] {
    // Cancelled: nothing changes, nothing is written.
    PmTestCancelNextFileDialog();
    Press(257);
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    EXPECT_FALSE(fs::exists(Path("family.BK1")));

    AcceptNextRecordDialog();
    ChooseFromPopup(2, "Book shop", 401);  // "~New Record"
    EXPECT_EQ(Descriptions(Page(2)).size(), 2u);
    PmTestAnswerNextFileDialog("holiday.xml");  // typed into the folder the dialog shows
    Press(257);                                 // " Open existing file "
    EXPECT_EQ(PageNames(), Strings{"Holiday"});
    EXPECT_EQ(Descriptions(Page(0)), Strings{"Ferry"});
    EXPECT_EQ(Title(), "TresnikMini-----" + Path("holiday.xml"));
    // Its records have the keys at once.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Page(0)->CnrWindow);
    Screenshot("journey_loaded_other_key_ring");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FileText(Path("family.BK1")), family);
  const std::string saved = FileText(Path("family.xml"));
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Shopping']/Item").size(), 2u);
  EXPECT_EQ(XmlValues(FileText(Path("holiday.xml")), "//Item/@password"), Strings{"Sea-2027"});
}

}  // namespace
}  // namespace tn::e2e
