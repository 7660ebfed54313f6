// An error that escapes a window procedure is shown to the user, and the program runs on
// with the key ring in memory, to be saved on the way out as always.
#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>
#include <sys/stat.h>
#include <stdexcept>

#include "../document/full_disk.h"
#include "e2e_fixture.h"
#include "xml_oracle.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

constexpr USHORT kFailingCommand = 9999;
PFNWP g_clientProc = nullptr;

// Stands for any command that fails by an error, in front of the main window's own.
MRESULT EXPENTRY FailingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == kFailingCommand)
    throw std::runtime_error("The disk is on fire");
  return g_clientProc(hwnd, msg, mp1, mp2);
}

class Errors : public ProgramRun {};

TEST_F(Errors, AnEscapedErrorIsShownAndNothingIsLost) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [&] {
    HWND client = WinWindowFromID(Frame(), FID_CLIENT);
    g_clientProc = WinSubclassWindow(client, FailingClientProc);
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // a change: "~Record" / "~New"
    PmTestAnswerNextMessageBox(MBID_OK);
    WinPostMsg(client, WM_COMMAND, MPFROMSHORT(kFailingCommand), nullptr);
    PmTestPumpUntilIdle();
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_EQ(PmTestMessageBoxes()[0].title, "Error Message");
    EXPECT_EQ(PmTestMessageBoxes()[0].text, "The disk is on fire");
    EXPECT_TRUE(WinIsWindowVisible(Frame()));  // still running
    EXPECT_EQ(Descriptions(Page(0)), (Strings{"Post office", "Work mail", "New Record"}));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Item/@description"),
            (Strings{"Post office", "Work mail", "New Record"}));
}

// A full disk: neither the key ring's folder nor the current one takes the save. Each way
// out, and Load, leaves the program open with the change, until the disk has room again.
TEST_F(Errors, AKeyRingThatCannotBeWrittenAnywhereKeepsTheProgramOpen) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  WriteFile(Path("holiday.xml"), FamilyKeyRing());
  const std::pair<const char*, std::function<void()>> waysOut[] = {
      {"close", [] { PmTestWidgetOf(Frame())->close(); }},
      {"exit", [] { ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264)); }},
      {"load",
       [] {
         PmTestAnswerNextFileDialog("holiday.xml");
         Press(257);
       }},
      {"session end",
       [] {
         alignas(QSessionManager) unsigned char manager[sizeof(QSessionManager)] = {};
         emit qApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(manager));
       }},
  };
  const Strings edited{"Post office", "Work mail", "New Record"};
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    const std::string title = Title();
    for (const auto& [name, leave] : waysOut) {
      SCOPED_TRACE(name);
      PmTestClearMessageBoxes();
      testing_support::FailSavesOf({"family.xml", "NOW-WORK"}, 10);
      leave();
      PmTestPumpUntilIdle();
      SetSaveStreamHook(nullptr);
      ASSERT_EQ(PmTestMessageBoxes().size(), 2u);
      EXPECT_NE(PmTestMessageBoxes()[1].text.find("Nothing was written; the key ring is still open."),
                std::string::npos);
      QMSG quit;
      EXPECT_FALSE(WinPeekMsg(0, &quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
      EXPECT_TRUE(WinIsWindowVisible(Frame()));
      EXPECT_EQ(Title(), title);  // still the key ring it was
      EXPECT_EQ(Descriptions(Page(0)), edited);
    }
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));  // with room on the disk again
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Item/@description"), edited);
  EXPECT_FALSE(fs::exists(Path("NOW-WORK")));
}

// The key ring's file takes no save: the work is in NOW-WORK before the message says so,
// so that a box nobody answers (a user away, a stop at the session's end that is followed
// by a kill) holds nothing back.
TEST_F(Errors, TheWorkIsInNowWorkBeforeTheFailedSaveIsSaid) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  std::string whileSaid;
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    testing_support::FailSavesOf({"family.xml"}, 10);
    PmTestLeaveNextModalOpen([&] {
      whileSaid = FileText(Path("NOW-WORK"));
      // The person comes back, and closes the box.
      QTimer::singleShot(100, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
    });
    Press(258);  // "Save..."
    PmTestPumpUntilIdle();
    SetSaveStreamHook(nullptr);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(XmlValues(whileSaid, "//Page[@name='Mail']/Item/@description"),
            (Strings{"Post office", "Work mail", "New Record"}));
}

// Its owner made the key ring read-only: a save does not rename a new file over it (root's
// run neither) but says so and keeps the work in NOW-WORK, as for any file it cannot write.
TEST_F(Errors, AReadOnlyKeyRingIsKeptAndTheWorkGoesToNowWork) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  ASSERT_EQ(::chmod(Path("family.xml").c_str(), 0400), 0);
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));  // "E~xit..."
  });
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
  EXPECT_EQ(PmTestMessageBoxes()[0].text, "INVALID FILE NAME! File has been renamed 'NOW-WORK'");
  EXPECT_EQ(FileText(Path("family.xml")), original);
  EXPECT_EQ(fs::status(Path("family.xml")).permissions() & fs::perms::all, fs::perms::owner_read);
  EXPECT_FALSE(fs::exists(Path("family.BK1")));
  EXPECT_EQ(XmlValues(FileText(Path("NOW-WORK")), "//Page[@name='Mail']/Item/@description"),
            (Strings{"Post office", "Work mail", "New Record"}));
}

}  // namespace
}  // namespace tn::e2e
