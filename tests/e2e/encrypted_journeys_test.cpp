// Encrypted key rings: made from nothing, saved under a name, read back by the export tool;
// opened again with the right and with a wrong passphrase.
#include <sys/wait.h>

#include <QDate>
#include <QWindow>
#include <cstdlib>

#include "resources/command_ids.h"
#include "document/xml_doc.h"
#include "e2e_fixture.h"
#include "storage/strong_format.h"
#include "xml/xml_read.h"
#include "xml_oracle.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

// The export tool, run as a process in dir on its fixed names; its exit code.
int RunExportTool(const fs::path& dir, const std::string& passphrase) {
  // The shell changes into dir first, so the tool's path in TN_EXPORT_TOOL must be set and must
  // still resolve from there. If cd fails, && keeps the tool from starting and the exit code is
  // not 0. The single quotes hold a passphrase with spaces, such as "correct horse battery",
  // together as one value, so it must contain no single quote. Standard input is /dev/null, so a
  // tool that asked for typing would get end of file instead of hanging the test.
  const std::string command = "cd '" + dir.string() + "' && TNPAD_PASSPHRASE='" + passphrase + "' '" +
                              std::string(std::getenv("TN_EXPORT_TOOL")) + "' </dev/null";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256. A
  // shell that did not exit normally, or could not be started, becomes -1, which no caller can
  // mistake for 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EncryptedJourney : public ProgramRun {
 protected:
  // The family's key ring, encrypted under passphrase.
  void WriteEncryptedFamily(const std::string& name, const std::string& passphrase) {
    TnXMLDocClass doc;
    doc.Tree = ReadXmlText(FamilyKeyRing(), "<family>");
    doc.Encrypted = true;
    doc.SetPassphrase(passphrase);
    doc.FileName = Path(name);
    ASSERT_TRUE(doc.Save());
  }
};

TEST_F(EncryptedJourney, NewKeyRingIsNamedFilledSavedAsAndReadByTheExportTool) {
  AnswerPassphrase("correct horse battery");
  const std::string expiry = QDate::currentDate().addDays(30).toString("yyyy/MM/dd").toStdString();
  const std::string today = QDate::currentDate().toString("yyyy/MM/dd").toStdString();
  int rc = Run({}, [&] {
    EXPECT_EQ(Title(), kInitialTitle);
    EXPECT_EQ(PageNames(), Strings{"Blank"});
    EXPECT_TRUE(MenuItemEnabled(256, 266));
    EXPECT_TRUE(MenuItemEnabled(256, 267));

    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    EXPECT_EQ(Title(), "TresnikMini-----new.crp");
    ASSERT_EQ(Page(0)->Records().size(), 1u);
    KeyRecord* record = Page(0)->Records()[0];
    ASSERT_TRUE(PmTestClickRecord(Page(0)->CnrWindow, record->Core()));

    PmTestAnswerNextDialog(RecordDialogId, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, DescriptionField), "Mail");
      PmTestSetText(WinWindowFromID(dlg, UserField), "anna.berg");
      PmTestSetText(WinWindowFromID(dlg, PasswordField), "Wint3r-Lake");
      PmTestSetText(WinWindowFromID(dlg, UrlField), "https://mail.example.org");
      PmTestSetText(WinWindowFromID(dlg, SerialNumberField), "");
      PmTestSetText(WinWindowFromID(dlg, MemoField), "family account");
      PmTestPressButton(WinWindowFromID(dlg, Plus30Button));
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_record_filled.png")));
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    Press(260);  // toolbar: "Record configuration"
    EXPECT_STREQ(record->core.pszIcon, "Mail");
    EXPECT_STREQ(record->Password, "Wint3r-Lake");
    EXPECT_STREQ(record->SerialNumber, "----");  // emptied
    EXPECT_STREQ(record->ExpiryDate, expiry.c_str());
    EXPECT_STREQ(record->LastUpdate, today.c_str());

    PmTestAnswerNextFileDialog(Path("family.crp"));
    PmTestPressKey(Qt::Key_F, Qt::AltModifier);  // "~File"
    PmTestPressKey(Qt::Key_A);                   // "Save ~as..."
    PmTestPumpUntilIdle();
    EXPECT_EQ(Title(), "TresnikMini-----" + Path("family.crp"));
    Screenshot("journey_new_encrypted_key_ring");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));  // "E~xit..."
  });
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(PmTestFileDialogs().size(), 1u);
  ASSERT_FALSE(PmTestFileDialogs()[0].filters.empty());
  EXPECT_NE(PmTestFileDialogs()[0].filters[0].find("*.crp"), std::string::npos);  // an encrypted run's mask
  EXPECT_FALSE(fs::exists(Path("new.crp")));  // renamed before anything was written
  ASSERT_TRUE(fs::exists(Path("family.crp")));
  EXPECT_NE(FileText(Path("family.crp")).substr(0, 5), "<?xml");  // encrypted on the disk

  fs::create_directory(dir_ / "export");
  fs::copy_file(Path("family.crp"), dir_ / "export" / "test1.crp");
  ASSERT_EQ(RunExportTool(dir_ / "export", "correct horse battery"), 0);
  const std::string xml = FileText(dir_ / "export" / "test1.xml");
  EXPECT_EQ(XmlValues(xml, "/TresnikData/Page/@name"), Strings{"Blank"});
  EXPECT_EQ(XmlValues(xml, "//Item/@description"), Strings{"Mail"});
  EXPECT_EQ(XmlValues(xml, "//Item/@user"), Strings{"anna.berg"});
  EXPECT_EQ(XmlValues(xml, "//Item/@password"), Strings{"Wint3r-Lake"});
  EXPECT_EQ(XmlValues(xml, "//Item/@URL"), Strings{"https://mail.example.org"});
  EXPECT_EQ(XmlValues(xml, "//Item/@memo"), Strings{"family account"});
  EXPECT_EQ(XmlValues(xml, "//Item/@expiry_date"), Strings{expiry});
}

// A key ring named by its first record never takes the name of a file already there: an
// earlier run's new.crp, or the new.crp this run could not read.
TEST_F(EncryptedJourney, AFirstRecordNeverNamesTheKeyRingAfterAFileThatIsThere) {
  // new.crp given up on at the question leaves a plain run, whose first record names new.xml.
  const struct {
    const char* what;
    Strings arguments;
    const char* named;
  } cases[] = {{"no file named", {}, "new-2.crp"}, {"new.crp given up on", {"new.crp"}, "new.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"new.crp", "new.BK1", "new-2.crp", "new-2.BK1", "new.xml"})
      fs::remove(Path(name));
    WriteEncryptedFamily("new.crp", "the earlier run's");
    const std::string before = FileText(Path("new.crp"));
    if (c.arguments.empty())
      AnswerPassphrase("another passphrase");
    else
      AnswerWrongPassphrases({"another passphrase"}, "");
    const int rc = Run(c.arguments, [&] {
      AcceptNextRecordDialog();
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
      EXPECT_EQ(Title(), "TresnikMini-----" + std::string(c.named));
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(FileText(Path("new.crp")) == before) << "new.crp was replaced";
    EXPECT_FALSE(fs::exists(Path("new.BK1")));
    EXPECT_TRUE(fs::exists(Path(c.named)));
    EXPECT_TRUE(PmTestMessageBoxes().empty());
  }
}

TEST_F(EncryptedJourney, RightPassphraseShowsThePagesWrongOneLeavesTheFileAlone) {
  // "[*]" in a name is shown as it stands, not taken for the toolkit's placeholder.
  WriteEncryptedFamily("family[*].crp", "Pass phrase 1");
  AnswerPassphrase("Pass phrase 1");
  int rc = Run({"family[*].crp"}, [&] {
    EXPECT_EQ(Title(), "TresnikMini-----family[*].crp");
    EXPECT_EQ(PmTestWidgetOf(Frame())->windowHandle()->title().toStdString(),
              "TresnikMini-----family[*].crp");
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    EXPECT_EQ(Descriptions(Page(1)), (Strings{"Savings bank", "Credit card"}));
    Select(1, "Credit card");
    Screenshot("journey_encrypted_opened");
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestDialogsShown(), std::vector<ULONG>{PasswordDialogId});

  // A wrong passphrase is said in the dialog, which asks again; given up on, the run is
  // plain and the file is left alone: what is added then is not saved under the mistyped
  // passphrase.
  const std::string before = FileText(Path("family[*].crp"));
  PmTestClearDialogs();
  PmTestClearMessageBoxes();
  std::vector<std::string> said;
  AnswerWrongPassphrases({"pass phrase 1", "Pass phrase 1 "}, "", &said);
  rc = Run({"family[*].crp"}, [&] {
    EXPECT_EQ(PageNames(), Strings{"Blank"});
    EXPECT_TRUE(Page(0)->Records().empty());
    EXPECT_EQ(Title(), kInitialTitle);
    EXPECT_FALSE(MenuItemEnabled(256, 266));  // a plain run
    Screenshot("journey_encrypted_wrong_passphrase");
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    EXPECT_EQ(Title(), "TresnikMini-----new.xml");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestDialogsShown(), (std::vector<ULONG>{PasswordDialogId, RecordDialogId}));
  EXPECT_TRUE(PmTestMessageBoxes().empty());
  ASSERT_EQ(said.size(), 3u);
  EXPECT_NE(said[0].find("family[*].crp"), std::string::npos);
  for (std::size_t i : {1u, 2u})
    EXPECT_NE(said[i].find(kStrongDamagedText), std::string::npos) << i;
  EXPECT_EQ(FileText(Path("family[*].crp")), before);
  EXPECT_FALSE(fs::exists(Path("family[*].BK1")));
  EXPECT_FALSE(fs::exists(Path("new.crp")));
  EXPECT_EQ(FileText(Path("new.xml")).substr(0, 5), "<?xml");

  // A wrong passphrase, then the right one: the key ring opens.
  PmTestClearDialogs();
  AnswerWrongPassphrases({"pass phrase 1"}, "Pass phrase 1");
  rc = Run({"family[*].crp"}, [&] {
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    EXPECT_EQ(Title(), "TresnikMini-----family[*].crp");
    EXPECT_TRUE(MenuItemEnabled(256, 266));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestDialogsShown(), std::vector<ULONG>{PasswordDialogId});
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}

TEST_F(EncryptedJourney, ImportAddsPlainPagesAndExportWritesTheEncryptedFormUnderTheChosenName) {
  WriteEncryptedFamily("family.crp", "Pass phrase 1");
  const std::string family = FileText(Path("family.crp"));
  WriteFile(Path("holiday.xml"),
            "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Holiday\" info=\"Summer\">\n" +
                DefaultStyle("") +
                "    <Item description=\"Ferry\" user=\"berg\" password=\"Sea-2027\"/>\n"
                "  </Page>\n</TresnikData>\n");
  WriteFile(Path("notes.xml"), "milk, bread, tea\n");
  AnswerPassphrase("Pass phrase 1");
  int rc = Run({"family.crp"}, [&] {
    // Not a key ring: nothing is added and the name stays.
    PmTestAnswerNextFileDialog("notes.xml");
    PmTestAnswerNextMessageBox(MBID_CANCEL);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 266));  // "~File" / "~Import"
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    EXPECT_EQ(Title(), "TresnikMini-----family.crp");

    PmTestAnswerNextFileDialog("holiday.xml");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 266));
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping", "Holiday"}));
    EXPECT_EQ(Descriptions(Page(3)), Strings{"Ferry"});
    EXPECT_EQ(Title(), "TresnikMini-----family.crp");
    EXPECT_EQ(FileText(Path("family.crp")), family);  // importing saves nothing

    PmTestAnswerNextFileDialog(Path("shared.xml"));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 267));  // "~File" / "~Export"
    EXPECT_EQ(Title(), "TresnikMini-----" + Path("shared.xml"));
    Screenshot("journey_imported_and_exported");
  });
  EXPECT_EQ(rc, 0);
  ASSERT_GE(PmTestFileDialogs().size(), 3u);
  // Export offers the encrypted run's mask: what it writes is encrypted.
  EXPECT_NE(PmTestFileDialogs()[2].filters.at(0).find("*.crp"), std::string::npos);
  EXPECT_EQ(FileText(Path("family.crp")), family);
  const std::string shared = FileText(Path("shared.xml"));
  EXPECT_NE(shared.substr(0, 5), "<?xml");  // the run's encrypted form, whatever the name says
  fs::create_directory(dir_ / "export");
  fs::copy_file(Path("shared.xml"), dir_ / "export" / "test1.crp");
  ASSERT_EQ(RunExportTool(dir_ / "export", "Pass phrase 1"), 0);
  EXPECT_EQ(XmlValues(FileText(dir_ / "export" / "test1.xml"), "/TresnikData/Page/@name"),
            (Strings{"Mail", "Bank", "Shopping", "Holiday"}));
}

// "Import" of an encrypted key ring (or any file that is not plain XML) says that Import
// takes plain key rings and that Load opens an encrypted one; nothing comes in.
TEST_F(EncryptedJourney, ImportOfAnEncryptedFileSaysToLoadIt) {
  WriteEncryptedFamily("family.crp", "Pass phrase 1");
  WriteEncryptedFamily("other.crp", "Pass phrase 1");
  AnswerPassphrase("Pass phrase 1");
  int rc = Run({"family.crp"}, [&] {
    PmTestAnswerNextFileDialog("other.crp");
    PmTestAnswerNextMessageBox(MBID_CANCEL);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 266));  // "~File" / "~Import"
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    const std::string& said = PmTestMessageBoxes()[0].text;
    EXPECT_NE(said.find("\"Import\" adds the pages of a plain key ring"), std::string::npos) << said;
    EXPECT_NE(said.find("opens with \"Load...\""), std::string::npos) << said;
    EXPECT_EQ(said.find("open it in an encrypted run"), std::string::npos) << said;
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    EXPECT_EQ(Title(), "TresnikMini-----family.crp");
  });
  EXPECT_EQ(rc, 0);
}

// A file named on the command line is asked about by its first bytes: an encrypted key
// ring under ".xml" (as Export writes one) opens with its passphrase, a plain one under
// ".crp" opens without the question; only a file that is not there goes by its name.
TEST_F(EncryptedJourney, TheStartUpQuestionGoesByTheFilesFirstBytes) {
  WriteEncryptedFamily("exported.xml", "Pass phrase 1");
  WriteFile(Path("plain.crp"), FamilyKeyRing());
  const struct {
    const char* name;
    bool asks;
    bool twice;
  } cases[] = {{"exported.xml", true, false}, {"plain.crp", false, false}, {"missing.crp", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PmTestClearDialogs();
    bool twice = false;
    if (c.asks)
      PmTestAnswerNextDialog(PasswordDialogId, [&](HWND dlg) {
        twice = WinIsWindowVisible(WinWindowFromID(dlg, ids::PassphraseAgainField));
        PmTestSetText(WinWindowFromID(dlg, PassphraseField), "Pass phrase 1");
        if (twice) PmTestSetText(WinWindowFromID(dlg, ids::PassphraseAgainField), "Pass phrase 1");
        PmTestPressButton(WinWindowFromID(dlg, UseEncryptionButton));
      });
    const int rc = Run({c.name}, [&] {
      const bool there = fs::exists(Path(c.name));
      EXPECT_EQ(PageNames(), there ? (Strings{"Mail", "Bank", "Shopping"}) : Strings{"Blank"});
      EXPECT_EQ(Title(), there ? "TresnikMini-----" + std::string(c.name) : std::string(kInitialTitle));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(PmTestDialogsShown().size(), c.asks ? 1u : 0u);
    EXPECT_EQ(twice, c.twice);
    EXPECT_TRUE(PmTestMessageBoxes().empty());
  }
}

// A file under another passphrase is asked for its own; cancelled, the key ring shown
// before comes back.
TEST_F(EncryptedJourney, AFileThatCannotBeLoadedBringsBackTheKeyRingShownBefore) {
  WriteEncryptedFamily("family.crp", "Pass phrase 1");
  WriteEncryptedFamily("other.crp", "another passphrase");  // does not decrypt in this run
  AnswerPassphrase("Pass phrase 1");
  int rc = Run({"family.crp"}, [&] {
    PmTestAnswerNextFileDialog("other.crp");
    AnswerWrongPassphrases({"Pass phrase 1"}, "");
    Press(257);
    EXPECT_TRUE(PmTestMessageBoxes().empty());
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    EXPECT_EQ(Title(), "TresnikMini-----family.crp");
    Screenshot("journey_failed_load");
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // a change, then saved
    Press(258);
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestDialogsShown(), (std::vector<ULONG>{PasswordDialogId, PasswordDialogId, RecordDialogId}));
  fs::create_directory(dir_ / "export");
  fs::copy_file(Path("family.crp"), dir_ / "export" / "test1.crp");
  ASSERT_EQ(RunExportTool(dir_ / "export", "Pass phrase 1"), 0);
  EXPECT_EQ(XmlValues(FileText(dir_ / "export" / "test1.xml"), "//Item/@description"),
            (Strings{"Post office", "Work mail", "New Record", "Savings bank", "Credit card", "Book shop"}));
}

// "Load..." of a file encrypted under another passphrase, in an encrypted run or a plain
// one, asks for that file's passphrase, which becomes the run's: what is saved then opens
// with it.
TEST_F(EncryptedJourney, LoadAsksForTheFilesOwnPassphraseWhichBecomesTheRuns) {
  for (const bool encryptedRun : {true, false}) {
    SCOPED_TRACE(encryptedRun ? "encrypted run" : "plain run");
    PmTestClearDialogs();
    fs::remove_all(dir_ / "export");
    WriteEncryptedFamily("other.crp", "another passphrase");
    if (encryptedRun)
      AnswerPassphrase("Pass phrase 1");
    else
      PmTestAnswerNextDialog(PasswordDialogId,
                             [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DontEncryptButton)); });
    std::vector<std::string> said;
    int rc = Run({}, [&] {
      PmTestAnswerNextFileDialog("other.crp");
      AnswerWrongPassphrases({"Pass phrase 1"}, "another passphrase", &said);
      Press(257);
      EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
      EXPECT_EQ(Title(), "TresnikMini-----" + Path("other.crp"));
      EXPECT_TRUE(MenuItemEnabled(256, 266));
      EXPECT_TRUE(MenuItemEnabled(256, 267));
      Select(1, "Credit card");
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 292));  // "~Record" / "~Delete"
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(PmTestMessageBoxes().empty());
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("other.crp"), std::string::npos);
    EXPECT_NE(said[1].find(kStrongDamagedText), std::string::npos);
    fs::create_directory(dir_ / "export");
    fs::copy_file(Path("other.crp"), dir_ / "export" / "test1.crp");
    ASSERT_EQ(RunExportTool(dir_ / "export", "another passphrase"), 0);
    EXPECT_EQ(XmlValues(FileText(dir_ / "export" / "test1.xml"), "//Item/@description"),
              (Strings{"Post office", "Work mail", "Savings bank", "Book shop"}));
  }
}

}  // namespace
}  // namespace tn::e2e
