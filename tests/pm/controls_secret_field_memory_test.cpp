// A passphrase typed into an unreadable entry field, read back, cleared and the dialog
// gone: no block of memory the process gave back on the way still holds it. Its own
// program, as the scan watches every free of the process.
#include <QApplication>
#include <cstring>
#include "controls_fixture.h"
#include "freed_memory_scan.h"
#include "runtime/system.h"

namespace {

constexpr char kMarker[] = "Mq7-marker-passphrase-xZ41-kept-secret!9";
static_assert(sizeof kMarker - 1 == 40);
constexpr ULONG kDialog = 1700, kField = 1701;

class SecretFieldMemoryTest : public PmControlsTest {
 protected:
  void SetUp() override {
    PmControlsTest::SetUp();
    DLGTEMPLATE t;
    t.id = kDialog;
    t.title = "Passphrase";
    t.x = 30, t.y = 30, t.cx = 160, t.cy = 40;
    t.items = {
        {WC_ENTRYFIELD, "", kField, WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_UNREADABLE, 8, 22, 144, 10},
        {WC_BUTTON, "OK", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 8, 4, 60, 14},
    };
    PmAddDialogResource(0, std::move(t));
  }
  void TearDown() override {
    tn::SetWipingForTest(true);
    PmControlsTest::TearDown();
  }

  // Types the marker, reads it back as the program does, clears the field and destroys
  // the dialog; the number of freed blocks that held the marker.
  long FreedBlocksWithTheMarker() {
    const std::string typed = kMarker;  // made before the watch: its own block is no finding
    char read[64] = "";
    tn::freed_memory::Watch({kMarker});
    HWND dlg = WinLoadDlg(HWND_DESKTOP, client_, WinDefDlgProc, 0, kDialog, nullptr);
    EXPECT_NE(dlg, 0u);
    HWND field = WinWindowFromID(dlg, kField);
    WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(4095), nullptr);
    WinShowWindow(dlg, TRUE);
    WinSetFocus(HWND_DESKTOP, field);
    PmTestTypeText(typed, field);
    EXPECT_EQ(WinQueryWindowTextLength(field), 40);
    WinQueryWindowText(field, sizeof read, read);
    WinSetWindowText(field, "");
    WinDestroyWindow(dlg);
    PmTestPumpUntilIdle();  // Qt deletes the widgets now
    const long hits = tn::freed_memory::Stop();
    EXPECT_STREQ(read, kMarker);
    tn::SecureWipe(read, sizeof read);
    return hits;
  }
};

TEST_F(SecretFieldMemoryTest, NoFreedBlockHoldsAPassphraseTypedIntoTheField) {
  EXPECT_EQ(FreedBlocksWithTheMarker(), 0);
  // The scan sees what the wiping removes.
  tn::SetWipingForTest(false);
  EXPECT_GT(FreedBlocksWithTheMarker(), 0);
}

}  // namespace
