// Dialogs under a window manager: each is a modal dialog
// window of its owner's window, offers no minimise or maximise, and a click on the
// disabled owner does not bury it.
#include "pm/dialogs.h"
#include "pm/resources.h"
#include "x11_fixture.h"

namespace {

constexpr ULONG kDialog = 4711;

}  // namespace

class X11ModalTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    owner_ = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "X11.Pane", "Owner", 0, NULLHANDLE, 0, &client_);
    ASSERT_NE(owner_, 0u);
    WinSetWindowPos(owner_, 0, 100, 200, 700, 560, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    xcb_window_t xw = XWindowOf(owner_);
    ASSERT_TRUE(WaitFor([&] { return TopOf(xw) != xw && Viewable(xw) && ActiveWindow() == xw; }));
    Settle();
  }

  // What the window manager makes of a modal window; owned by the frame, or by nobody.
  void ExpectModalDialog(QWidget* shown, bool owned, const std::string& screenshot) {
    checked_ = true;
    const xcb_window_t mine = XWindowOf(shown);
    ASSERT_TRUE(WaitFor([&] { return TopOf(mine) != mine && Viewable(mine); }));
    Settle();
    EXPECT_TRUE(HasAtom(mine, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(HasAtom(mine, "_NET_WM_STATE", "_NET_WM_STATE_MODAL"));
    // The title bar's buttons asked for (Motif hints: flags, functions, decorations): no
    // minimise (32) or maximise (64) button.
    std::vector<uint32_t> motif = Property(mine, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_TRUE(motif[0] & 2u);
    EXPECT_EQ(motif[2] & (32u | 64u), 0u);
    if (!owned) return;
    EXPECT_EQ(Property(mine, "WM_TRANSIENT_FOR"), std::vector<uint32_t>{XWindowOf(owner_)});
    // A click on the owner, away from the dialog centred over it.
    XClick(Global(client_, 20, 20));
    Settle();
    EXPECT_GT(StackIndex(mine), StackIndex(owner_));
    EXPECT_TRUE(SaveScreen("x11/" + screenshot));
  }

  HWND owner_ = 0;
  HWND client_ = 0;
  bool checked_ = false;
};

TEST_F(X11ModalTest, ADialogStaysAboveItsDisabledOwnerWhenTheOwnerIsClicked) {
  DLGTEMPLATE t;
  t.id = kDialog;
  t.title = "Question";
  t.cx = 160, t.cy = 50;
  t.items = {{WC_BUTTON, "OK", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 10, 5, 50, 14}};
  PmAddDialogResource(NULLHANDLE, std::move(t));
  PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
    ExpectModalDialog(PmTestWidgetOf(dlg), true, "dialog-over-clicked-owner.png");
    // Its dialog border has one size: the window manager offers no resizing or maximising.
    const xcb_window_t mine = XWindowOf(PmTestWidgetOf(dlg));
    EXPECT_TRUE(HasAtom(mine, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE"));
    for (const char* action :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_FALSE(HasAtom(mine, "_NET_WM_ALLOWED_ACTIONS", action)) << action;
    WinDismissDlg(dlg, DID_OK);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_, WinDefDlgProc, NULLHANDLE, kDialog, nullptr), DID_OK);
  EXPECT_TRUE(checked_);
}
