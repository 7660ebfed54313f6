// What each action makes a window receive, in order: sent (S) or posted/input (P).
#include <QWidget>
#include <functional>
#include <tuple>
#include "core_fixture.h"

namespace {

// One row of the table: run performs the action on the three windows, and expected lists what they
// must receive, in order. The bool is true for a sent message and false for a posted one or input.
struct Step {
  const char* action;
  std::function<void(HWND frame, HWND client, HWND child)> run;
  std::vector<std::tuple<int, ULONG, bool>> expected;  // window (0 frame, 1 client, 2 child), message, sent
};

// The spy's record is filtered down to these messages, so a new expectation in the table needs its
// message listed here as well.
const std::vector<ULONG> kWatched = {WM_CREATE,      WM_DESTROY,         WM_SIZE,    WM_MOVE,
                                     WM_SHOW,        WM_ADJUSTWINDOWPOS, WM_COMMAND, WM_CLOSE,
                                     WM_TIMER,       WM_ACTIVATE,        WM_ENABLE,  WM_PRESPARAMCHANGED,
                                     WM_BUTTON1DOWN, WM_BUTTON1UP,       WM_CONTROL};

HWND g_destroyOnClick = 0;
MRESULT EXPENTRY SelfDestroyingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_BUTTON1DOWN) {
    // The client dies with its frame, so from here on hwnd is only a number to record and must not
    // be used as a window.
    WinDestroyWindow(WinQueryWindow(hwnd, QW_PARENT));  // its own frame, from inside its input
    g_destroyOnClick = hwnd;
    // Returns without WinDefWindowProc, since the window the message was for no longer exists.
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

TEST_F(PmCoreTest, MessageSequencesOfCommonActions) {
  // The rows run in order on the same windows and build on each other: "same size again" expects
  // nothing because the row before it already made the child 41 x 30. The row that destroys the
  // frame has to stay last.
  const std::vector<Step> table = {
      {"size the child",
       [](HWND, HWND, HWND c) { WinSetWindowPos(c, 0, 0, 0, 40, 30, SWP_SIZE); },
       {{2, WM_ADJUSTWINDOWPOS, true}, {2, WM_SIZE, true}}},
      {"move the child (no CS_MOVENOTIFY)",
       [](HWND, HWND, HWND c) { WinSetWindowPos(c, 0, 5, 5, 0, 0, SWP_MOVE); },
       {{2, WM_ADJUSTWINDOWPOS, true}}},
      {"size without adjusting",
       [](HWND, HWND, HWND c) { WinSetWindowPos(c, 0, 0, 0, 41, 30, SWP_SIZE | SWP_NOADJUST); },
       {{2, WM_SIZE, true}}},
      {"same size again",
       [](HWND, HWND, HWND c) { WinSetWindowPos(c, 0, 0, 0, 41, 30, SWP_SIZE | SWP_NOADJUST); },
       {}},
      {"hide and show",
       [](HWND, HWND, HWND c) {
         WinShowWindow(c, FALSE);
         WinShowWindow(c, TRUE);
       },
       {{2, WM_SHOW, true}, {2, WM_SHOW, true}}},
      {"disable",
       [](HWND, HWND, HWND c) {
         WinEnableWindow(c, FALSE);
         // The child is already disabled, so the second call adds no WM_ENABLE and one is expected
         // in all.
         WinEnableWindow(c, FALSE);
       },
       {{2, WM_ENABLE, true}}},
      {"size the frame: it lays out its client",
       [](HWND f, HWND, HWND) { WinSetWindowPos(f, 0, 0, 0, 320, 220, SWP_SIZE); },
       {{1, WM_ADJUSTWINDOWPOS, true}, {1, WM_SIZE, true}}},
      {"post a command to the frame",
       [](HWND f, HWND, HWND) { WinPostMsg(f, WM_COMMAND, MPFROMSHORT(5), nullptr); },
       {{1, WM_COMMAND, true}}},
      {"a font for the child",
       [](HWND, HWND, HWND c) {
         const char font[] = "9.WarpSans";
         // The size includes the terminating zero: ten characters and the zero make 11 bytes.
         WinSetPresParam(c, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
       },
       {{2, WM_PRESPARAMCHANGED, true}}},
      {"click the child",
       [](HWND, HWND, HWND c) { PmTestClick(c, 3, 3); },
       {{2, WM_BUTTON1DOWN, false}, {2, WM_BUTTON1UP, false}}},
      {"destroy the frame",
       [](HWND f, HWND, HWND) { WinDestroyWindow(f); },
       {{0, WM_DESTROY, true}, {1, WM_DESTROY, true}, {2, WM_DESTROY, true}}},
  };

  ULONG flags = FCF_TITLEBAR;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, &client);
  WinSetWindowPos(frame, 0, 10, 10, 300, 200, SWP_SIZE | SWP_MOVE);
  HWND child = Child(client, 9, 10, 10, 30, 30);
  // Delivers what creating and sizing the windows left in the queue, so that it does not show up
  // in the first row.
  PmTestPumpUntilIdle();
  const HWND windows[] = {frame, client, child};
  for (const Step& step : table) {
    SCOPED_TRACE(step.action);
    // A new spy for each row keeps the messages of earlier actions out of the comparison.
    PmTestSpy spy({frame, client, child});
    step.run(frame, client, child);
    // Posted messages and input arrive only when the queue is pumped, so this comes before the
    // record is taken.
    PmTestPumpUntilIdle();
    std::vector<std::tuple<int, ULONG, bool>> got;
    for (const PmTestMsg& m : spy.Take(kWatched)) {
      int which = m.hwnd == frame ? 0 : m.hwnd == client ? 1 : 2;
      if (which == 0 && m.msg != WM_DESTROY) continue;  // the frame's own bookkeeping is not the point
      // The spy notes whether a message was posted while the table says whether it was sent, hence
      // the negation.
      got.emplace_back(which, m.msg, !m.posted);
    }
    EXPECT_EQ(got, step.expected);
  }
  // The last row destroyed only the frame; its client and the client's child must have gone with
  // it.
  for (HWND h : windows) EXPECT_FALSE(WinIsWindow(hab_, h));
}

TEST_F(PmCoreTest, AWindowMayDestroyItselfFromInsideItsOwnInput) {
  WinRegisterClass(hab_, "Test.SelfDestroying", SelfDestroyingProc, 0, 0);
  ULONG flags = FCF_BORDER;
  HWND client = 0;
  HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.SelfDestroying", "", 0, 0, 1, &client);
  WinSetWindowPos(frame, 0, 10, 10, 100, 100, SWP_SIZE | SWP_MOVE);
  PmTestClick(client, 50, 50);
  // The handler sets this after its destroy call, so a match shows that it ran on to its end.
  EXPECT_EQ(g_destroyOnClick, client);
  EXPECT_FALSE(WinIsWindow(hab_, frame));
  EXPECT_FALSE(WinIsWindow(hab_, client));
  // Lets anything still queued for the destroyed windows run while the test is still there to
  // notice.
  PmTestPumpUntilIdle();
}

TEST_F(PmCoreTest, ActivationReachesTheClientAndQueriesFollowIt) {
  ULONG flags = FCF_TITLEBAR;
  HWND c1 = 0, c2 = 0;
  HWND f1 = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, &c1);
  HWND f2 = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 2, &c2);
  WinSetWindowPos(f1, 0, 0, 0, 100, 100, SWP_SIZE | SWP_ACTIVATE);
  PmTestPumpUntilIdle();
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f1);
  // Forgets the activation of f1, so the two messages counted below belong to the switch from f1
  // to f2.
  Log().clear();
  WinSetWindowPos(f2, 0, 200, 0, 100, 100, SWP_SIZE | SWP_MOVE | SWP_ACTIVATE);
  PmTestPumpUntilIdle();
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f2);
  auto act = Logged({WM_ACTIVATE});
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].hwnd, c1);  // the old one first learns it lost the activation
  EXPECT_EQ(act[1].hwnd, c2);
  // Focus given to a frame in the background also brings the activation back from f2.
  WinSetFocus(HWND_DESKTOP, f1);
  PmTestPumpUntilIdle();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c1);  // a frame hands the focus to its client
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f1);
}

TEST_F(PmCoreTest, FocusChangesTellTheLoserFirstAndUnhandledKeysGoUp) {
  ULONG flags = FCF_TITLEBAR;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, &client);
  WinSetWindowPos(frame, 0, 10, 10, 200, 100, SWP_SIZE | SWP_MOVE | SWP_ACTIVATE);
  HWND a = Child(client, 1, 0, 0, 50, 50);
  HWND b = Child(client, 2, 60, 0, 50, 50);
  // a has to hold the focus first, or there would be no loser to tell when b takes it.
  WinSetFocus(HWND_DESKTOP, a);
  PmTestPumpUntilIdle();
  PmTestSpy spy({a, b, client});
  WinSetFocus(HWND_DESKTOP, b);
  PmTestPumpUntilIdle();
  auto focus = spy.Take({WM_SETFOCUS});
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].hwnd, a);
  // The low half of mp2 says whether the window gains or loses the focus.
  EXPECT_EQ(SHORT1FROMMP(focus[0].mp2), FALSE);
  EXPECT_EQ(focus[1].hwnd, b);
  EXPECT_EQ(SHORT1FROMMP(focus[1].mp2), TRUE);
  // b's procedure leaves the key to WinDefWindowProc: its parent, the client, gets it next.
  PmTestPressKey(Qt::Key_Escape);
  auto keys = spy.Take({WM_CHAR});
  // Only the first two stops matter here; the key may travel further up or bring more WM_CHAR
  // messages.
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0].hwnd, b);
  EXPECT_EQ(keys[1].hwnd, client);
  // The high half of mp2 carries the virtual key.
  EXPECT_EQ(SHORT2FROMMP(keys[1].mp2), VK_ESC);
}
