// An error that escapes a window procedure is shown to the user, and the program runs on
// with the key ring in memory, to be saved on the way out as always.
#include <stdexcept>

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

}  // namespace
}  // namespace tn::e2e
