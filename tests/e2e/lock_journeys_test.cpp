// Locking from the user's side: File / Lock and the quiet time put the main window behind
// the passphrase; only the right one brings the pages back as they were shown.
#include "document/xml_doc.h"
#include "e2e_fixture.h"
#include "resources/command_ids.h"
#include "runtime/system.h"
#include "storage/keyring_lock.h"
#include "shell/idle_lock.h"
#include "xml/xml_read.h"
#include "../pm/private_bus.h"
#include <QElapsedTimer>

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;
using std::chrono::milliseconds;

constexpr char kPassphrase[] = "lantern orchard 42";

class LockJourney : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // A cheap key derivation, as the file's own parameters: every open stays quick.
    TnXMLDocClass doc;
    doc.Tree = ReadXmlText(FamilyKeyRing(), "<family>");
    doc.Encrypted = true;
    doc.Keys().SetDefaultCost(1, 16 * 1024);
    doc.SetPassphrase(kPassphrase);
    doc.FileName = Path("family.crp");
    ASSERT_TRUE(doc.Save());
  }
  void TearDown() override {
    SetIdleLockTime(std::chrono::minutes(5));
    ProgramRun::TearDown();
  }

  static HWND Panel() { return WinWindowFromID(Frame(), ids::LockPanel); }
  static bool Locked() { return Panel() != NULLHANDLE && WinIsWindowVisible(Panel()); }
  static std::string PanelText(ULONG id) {
    char text[512] = "";
    WinQueryWindowText(WinWindowFromID(Panel(), id), sizeof text, text);
    return text;
  }
  static std::size_t RecordCount() {
    std::size_t n = 0;
    for (const auto& page : PageManager->Pages) n += page->Records().size();
    return n;
  }
  // Types into the panel's field and presses Unlock, as a person does.
  static void TypeAndUnlock(const std::string& passphrase) {
    PmTestSetText(WinWindowFromID(Panel(), ids::LockPassphraseField), passphrase);
    PmTestPressButton(WinWindowFromID(Panel(), ids::UnlockButton));
    PmTestPumpUntilIdle();
  }
  static ULONG ViewOf(const ContainerClass* page) {
    CNRINFO info{};
    info.cb = sizeof info;
    WinSendMsg(page->CnrWindow, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
    return info.flWindowAttr;
  }
  static std::string SelectedDescription() {
    const KeyRecord* r = PageManager->CurrentPage()->SelectedRecord();
    return r && r->core.pszIcon ? r->core.pszIcon : "";
  }
};

TEST_F(LockJourney, LockHidesEverythingAndOnlyTheRightPassphraseBringsThePagesBackAsTheyWere) {
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    ASSERT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    // The third page in the icon view, the first with its expired records only, the
    // second on top with a record selected and its password copied.
    Select(2, "Book shop");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 271));
    Select(0, "Work mail");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 262));
    Select(1, "Credit card");
    ASSERT_TRUE(PmTestClickRecord(Page(1)->CnrWindow, Record(Page(1), "Credit card")->Core(), nullptr, 2));
    ASSERT_TRUE(PmTestChooseMenuItem(PmTestShownPopupMenu(), 440));  // Copy Password
    PmTestPumpUntilIdle();
    ASSERT_EQ(PmTestClipboardText(), "7788");
    const ULONG iconView = ViewOf(Page(2));

    ASSERT_TRUE(MenuItemEnabled(256, ids::Lock));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Lock));
    PmTestPumpUntilIdle();
    ASSERT_TRUE(Locked());
    Screenshot("locked");
    EXPECT_EQ(RecordCount(), 0u);
    EXPECT_EQ(PmTestClipboardText(), "");
    EXPECT_FALSE(PageManager->Document.Keys().HasPassphrase());
    EXPECT_FALSE(PageManager->Document.Keys().HasKey());
    EXPECT_EQ(PanelText(ids::LockFileName), ExpandFileName(Path("family.crp")));
    EXPECT_FALSE(WinIsWindowVisible(PageManager->Notebook));

    // Nothing reaches the records: not the menus, not the toolbar, not a posted command.
    PmTestChooseMenuItem(Frame(), 291);
    Press(260);
    WinPostMsg(WinWindowFromID(Frame(), FID_CLIENT), WM_COMMAND, MPFROMSHORT(291), nullptr);
    WinPostMsg(WinWindowFromID(Frame(), FID_CLIENT), WM_COMMAND, MPFROMSHORT(281), nullptr);
    PmTestPumpUntilIdle();
    EXPECT_EQ(RecordCount(), 0u);
    EXPECT_EQ(PageManager->Pages.size(), 1u);
    EXPECT_TRUE(PmTestDialogsShown().empty() ||
                PmTestDialogsShown().back() == PasswordDialogId);

    TypeAndUnlock("lantern orchard 43");
    EXPECT_TRUE(Locked());
    EXPECT_EQ(RecordCount(), 0u);
    EXPECT_EQ(PanelText(ids::LockProblem), "The passphrase is not right: the key ring stays locked.");
    EXPECT_FALSE(PageManager->Document.Keys().HasPassphrase());
    Screenshot("locked_wrong_passphrase");

    TypeAndUnlock(kPassphrase);
    ASSERT_FALSE(Locked());
    EXPECT_TRUE(WinIsWindowVisible(PageManager->Notebook));
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    EXPECT_EQ(PageManager->CurrentPage(), Page(1));
    EXPECT_EQ(SelectedDescription(), "Credit card");
    EXPECT_EQ(ViewOf(Page(2)), iconView);
    EXPECT_TRUE(Page(0)->ShowExpired);
    EXPECT_FALSE(Page(1)->ShowExpired);
    EXPECT_EQ(Descriptions(Page(0)), (Strings{"Post office", "Work mail"}));
    Screenshot("unlocked");
    // The commands work again, and the saves go on under the same passphrase.
    PmTestAnswerNextDialog(RecordDialogId, [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DID_OK)); });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    EXPECT_EQ(Page(1)->Records().size(), 3u);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(PmTestMessageBoxes().empty());
  // The key ring saved on the way out opens with the passphrase and has the new record.
  TnXMLDocClass reread;
  reread.Encrypted = true;
  reread.SetPassphrase(kPassphrase);
  ASSERT_TRUE(reread.Load(Path("family.crp")));
  std::size_t items = 0;
  for (TDOMNode* page = reread.FirstPage(); page; page = page->NextSibling())
    for (TDOMNode* node = page->FirstChild(); node; node = node->NextSibling())
      items += node->NodeName() == "Item";
  EXPECT_EQ(items, 6u);
}

// Locked while a search shows its list: the list goes with the pages, the passphrase field
// has the keyboard, and after unlocking the search finds the records read back.
TEST_F(LockJourney, LockingWhileSearchingEndsTheSearch) {
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    const HWND list = WinWindowFromID(Frame(), ids::ResultList);
    const auto found = [list] {
      std::size_t n = 0;
      for (auto* r = static_cast<PRECORDCORE>(WinSendMsg(list, CM_QUERYRECORD, nullptr,
                                                          MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
           r; r = static_cast<PRECORDCORE>(WinSendMsg(list, CM_QUERYRECORD, MPFROMP(r),
                                                      MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))
        ++n;
      return n;
    };
    PmTestPressKey(Qt::Key_F, Qt::ControlModifier);
    PmTestTypeText("post");
    PmTestPumpUntilIdle();
    ASSERT_EQ(found(), 1u);
    PmTestPressKey(Qt::Key_L, Qt::ControlModifier);
    PmTestPumpUntilIdle();
    ASSERT_TRUE(Locked());
    EXPECT_EQ(found(), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(Panel(), ids::LockPassphraseField));
    PmTestTypeText(kPassphrase);
    PmTestPressKey(Qt::Key_Return);
    PmTestPumpUntilIdle();
    ASSERT_FALSE(Locked());
    EXPECT_TRUE(WinIsWindowVisible(PageManager->Notebook));
    PmTestPressKey(Qt::Key_F, Qt::ControlModifier);
    PmTestTypeText("post");
    PmTestPumpUntilIdle();
    EXPECT_EQ(found(), 1u);
    Screenshot("unlocked_then_found");
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}

// Read-only, nothing is saved, and unlocking reads the other program's file back: a run
// without changes locks, one with changes is not locked and says so, keeping them.
TEST_F(LockJourney, AReadOnlyRunWithChangesIsNotLockedAndKeepsThem) {
  KeyRingLock other = KeyRingLock::Acquire(Path("family.crp"));  // the first tnpad
  ASSERT_TRUE(other.Owned());
  PmTestAnswerNextMessageBox(MBID_YES);  // read-only
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    ASSERT_NE(Title().find("(read-only)"), std::string::npos);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Lock));
    PmTestPumpUntilIdle();
    ASSERT_TRUE(Locked());
    TypeAndUnlock(kPassphrase);
    ASSERT_FALSE(Locked());
    EXPECT_EQ(PmTestMessageBoxes().size(), 1u);  // the question only

    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    ASSERT_EQ(RecordCount(), 6u);
    PmTestAnswerNextMessageBox(MBID_OK);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Lock));
    PmTestPumpUntilIdle();
    EXPECT_FALSE(Locked());
    EXPECT_EQ(RecordCount(), 6u);
    ASSERT_EQ(PmTestMessageBoxes().size(), 2u);
    EXPECT_NE(PmTestMessageBoxes()[1].text.find("open read-only"), std::string::npos)
        << PmTestMessageBoxes()[1].text;
  });
  EXPECT_EQ(rc, 0);
}

// Read-only, a new passphrase would reach no file: it is refused, and the key ring still
// locks and unlocks with the passphrase its file has.
TEST_F(LockJourney, AReadOnlyRunKeepsItsPassphrase) {
  KeyRingLock other = KeyRingLock::Acquire(Path("family.crp"));
  ASSERT_TRUE(other.Owned());
  PmTestAnswerNextMessageBox(MBID_YES);  // read-only
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    PmTestAnswerNextDialog(ids::PassphraseChangeDialog, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, ids::CurrentPassphraseField), kPassphrase);
      PmTestSetText(WinWindowFromID(dlg, ids::NewPassphraseField), "another one");
      PmTestSetText(WinWindowFromID(dlg, ids::RepeatPassphraseField), "another one");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    PmTestAnswerNextMessageBox(MBID_OK);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::ChangePassphrase));
    EXPECT_EQ(PmTestMessageBoxes().size(), 2u);
    EXPECT_EQ(PmTestMessageBoxes().back().title, "Read-Only");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Lock));
    PmTestPumpUntilIdle();
    ASSERT_TRUE(Locked());
    TypeAndUnlock(kPassphrase);
    EXPECT_FALSE(Locked()) << PanelText(ids::LockProblem);
    EXPECT_EQ(RecordCount(), 5u);
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(LockJourney, TheQuietTimeLocksAndInputPutsItOff) {
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    SetIdleLockTime(milliseconds(600));
    // Keys pressed every 200 ms keep it open well past the quiet time.
    for (int i = 0; i < 8; ++i) {
      PmTestPumpFor(200);
      PmTestPressKey(Qt::Key_Down);
    }
    EXPECT_FALSE(Locked());
    EXPECT_EQ(RecordCount(), 5u);
    PmTestPumpFor(900);
    ASSERT_TRUE(Locked());
    EXPECT_EQ(RecordCount(), 0u);
    TypeAndUnlock(kPassphrase);
    ASSERT_FALSE(Locked());
    EXPECT_EQ(RecordCount(), 5u);
    // Off: nothing locks however long it stays untouched.
    SetIdleLockTime(milliseconds(0));
    PmTestPumpFor(900);
    EXPECT_FALSE(Locked());
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}

TEST_F(LockJourney, TheDesktopLockingItsScreenLocksTheKeyRing) {
  if (!PrivateBus::Installed()) GTEST_SKIP() << PrivateBus::kMissing;
  PrivateBus bus;
  ASSERT_TRUE(bus.Up());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    ASSERT_FALSE(Locked());
    // Said again until heard: the bus takes the program's interest in it a moment after start.
    QElapsedTimer clock;
    clock.start();
    while (!Locked() && clock.elapsed() < 5000) {
      ASSERT_TRUE(bus.ScreenSaverSays("true"));
      PmTestPumpFor(100);
    }
    ASSERT_TRUE(Locked());
    EXPECT_EQ(RecordCount(), 0u);
  });
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  EXPECT_EQ(rc, 0);
}

// A dialog left open over the records is cancelled, and the lock follows once it is gone.
TEST_F(LockJourney, TheQuietTimeClosesAnOpenRecordDialogAndLocks) {
  AnswerPassphrase(kPassphrase);
  bool lockedWhileOpen = true;
  const int rc = Run({Path("family.crp")}, [&] {
    Select(0, "Post office");
    SetIdleLockTime(milliseconds(400));
    PmTestAnswerNextDialog(RecordDialogId, [&](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, UserField), "typed while away");
      PmTestPumpFor(700);
      lockedWhileOpen = Locked();
    });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 260));  // Configure Record
    PmTestPumpFor(300);
    ASSERT_TRUE(Locked());
    EXPECT_EQ(RecordCount(), 0u);
    SetIdleLockTime(milliseconds(0));
    TypeAndUnlock(kPassphrase);
    ASSERT_FALSE(Locked());
    EXPECT_EQ(Descriptions(Page(0)), (Strings{"Post office", "Work mail"}));
    EXPECT_EQ(std::string(Record(Page(0), "Post office")->User), "anna.berg");
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(lockedWhileOpen);
}

TEST_F(LockJourney, AFileGoneWhileLockedKeepsItLockedAndSaysSo) {
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Lock));
    ASSERT_TRUE(Locked());
    fs::rename(Path("family.crp"), Path("moved.crp"));
    PmTestAnswerNextMessageBox(MBID_OK);
    TypeAndUnlock(kPassphrase);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(PanelText(ids::LockProblem), "The key ring could not be read back: it stays locked.");
    EXPECT_FALSE(PageManager->Document.Keys().HasPassphrase());
    // Back in its place, the same passphrase opens it.
    fs::rename(Path("moved.crp"), Path("family.crp"));
    TypeAndUnlock(kPassphrase);
    ASSERT_FALSE(Locked());
    EXPECT_EQ(RecordCount(), 5u);
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestMessageBoxes().size(), 1u);
}

TEST_F(LockJourney, TheSettingsDialogSetsTheQuietTime) {
  AnswerPassphrase(kPassphrase);
  const int rc = Run({Path("family.crp")}, [&] {
    EXPECT_EQ(IdleLockTime(), std::chrono::minutes(5));
    PmTestAnswerNextDialog(ids::SettingsDialog, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, ids::SetLockSpin), "12");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Settings));
    EXPECT_EQ(IdleLockTime(), std::chrono::minutes(12));
    PmTestAnswerNextDialog(ids::SettingsDialog, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, ids::SetLockSpin), "0");
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Settings));
    EXPECT_EQ(IdleLockTime(), milliseconds(0));
  });
  EXPECT_EQ(rc, 0);
}

// The window closed while locked ends the program; the blank page left is not saved over
// the key ring.
TEST_F(LockJourney, ClosingTheLockedWindowEndsWithTheFileAsTheLockSavedIt) {
  AnswerPassphrase(kPassphrase);
  std::string saved;
  const int rc = Run({Path("family.crp")}, [&] {
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Lock));
    ASSERT_TRUE(Locked());
    saved = FileText(Path("family.crp"));
    WinPostMsg(Frame(), WM_CLOSE, nullptr, nullptr);  // as the window manager's close
    PmTestPumpUntilIdle();
    QMSG quit;
    EXPECT_TRUE(WinPeekMsg(WinQueryAnchorBlock(Frame()), &quit, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FileText(Path("family.crp")), saved);
  TnXMLDocClass reread;
  reread.Encrypted = true;
  reread.SetPassphrase(kPassphrase);
  ASSERT_TRUE(reread.Load(Path("family.crp")));
  std::size_t pages = 0;
  for (TDOMNode* page = reread.FirstPage(); page; page = page->NextSibling()) pages += page->NodeName() == "Page";
  EXPECT_EQ(pages, 3u);
}

// Nothing is saved yet: the key cache's check of the passphrase alone decides.
TEST_F(LockJourney, ANewKeyRingWithoutAFileLocksToo) {
  AnswerPassphrase(kPassphrase);
  const int rc = Run({}, [&] {
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Lock));
    ASSERT_TRUE(Locked());
    EXPECT_EQ(PanelText(ids::LockFileName), "(a new key ring, not saved yet)");
    EXPECT_FALSE(PageManager->Document.Keys().HasPassphrase());
    TypeAndUnlock("not it");
    EXPECT_TRUE(Locked());
    TypeAndUnlock(kPassphrase);
    ASSERT_FALSE(Locked());
    EXPECT_TRUE(PageManager->Document.IsPassphrase(kPassphrase));
    EXPECT_EQ(PageNames(), Strings{"Blank"});
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(PmTestMessageBoxes().empty());
  EXPECT_FALSE(fs::exists(Path("new.crp")));
}

TEST_F(LockJourney, APlainRunHasNoLock) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const int rc = Run({Path("family.xml")}, [&] {
    SetIdleLockTime(milliseconds(300));
    EXPECT_FALSE(MenuItemEnabled(256, ids::Lock));
    PmTestPumpFor(700);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(RecordCount(), 5u);
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace tn::e2e
