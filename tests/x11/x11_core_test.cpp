// The window layer's frames under a window manager: a click activates the frame clicked,
// and a window owned by a frame stays above that frame.
#include "x11_fixture.h"

namespace {

HWND Frame(const char* title, LONG x, LONG y) {
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "X11.Pane", title, 0, NULLHANDLE, 0, &client);
  WinSetWindowPos(frame, 0, x, y, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  return frame;
}

}  // namespace

TEST_F(X11Test, AClickActivatesTheFrameAndItsOwnedWindowStaysAboveIt) {
  HWND a = Frame("A", 100, 300);
  HWND b = Frame("B", 250, 250);  // overlaps A
  ASSERT_TRUE(a && b);
  // A small window without a title bar over A, owned by A (a floating toolbar's kind).
  ULONG fcf = FCF_BORDER;
  HWND owned = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "X11.Pane", "", 0, NULLHANDLE, 0, nullptr);
  ASSERT_NE(owned, 0u);
  WinSetOwner(owned, a);
  WinSetWindowPos(owned, HWND_TOP, 120, 320, 60, 30, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  ASSERT_TRUE(WaitFor([&] { return StackIndex(a) >= 0 && StackIndex(b) >= 0 && StackIndex(owned) >= 0; }));
  Settle();

  struct Step {
    HWND click;  // the frame whose client gets a click
    HWND active;
  };
  for (const Step& s : {Step{a, a}, Step{b, b}, Step{a, a}, Step{owned, a}}) {
    SCOPED_TRACE(s.click == a ? "A" : s.click == b ? "B" : "owned");
    HWND client = WinWindowFromID(s.click, FID_CLIENT);
    ASSERT_NE(client, 0u);
    int before = PaneClicks();
    // Where the other frame does not reach: A's left part, B's right part; away from the
    // owned window.
    SWP swp{};
    WinQueryWindowPos(client, &swp);
    XClick(Global(client, s.click == b ? swp.cx - 30 : 30, swp.cy / 2));
    EXPECT_TRUE(WaitFor([&] { return PaneClicks() > before; }));
    Settle();
    EXPECT_EQ(ActiveWindow(), XWindowOf(s.active));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), s.active);
    EXPECT_GT(StackIndex(owned), StackIndex(a));
    if (s.click == b) {
      EXPECT_GT(StackIndex(b), StackIndex(a));
    }
    if (s.active == a) {
      EXPECT_GT(StackIndex(a), StackIndex(b));
    }
  }
}
