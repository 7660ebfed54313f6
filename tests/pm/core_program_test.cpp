// A program's main thread through PmRunProgram: window system up, main window, loop, and
// everything given up again in order.
#include "core_fixture.h"

namespace {

MRESULT EXPENTRY CountingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) ++*static_cast<int*>(PVOIDFROMMP(mp1));
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND CreateMainFrame(HAB hab, HWND* client) {
  if (!WinRegisterClass(hab, "Test.Program.Client", CountingClientProc, 0, 0)) return 0;
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
  return WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Program.Client", "Program", 0, 0, 0, client);
}

}  // namespace

TEST(PmProgram, RunsTheLoopUntilQuitThenDestroysTheMainWindowAfterBeforeDestroy) {
  HWND frame = 0, client = 0;
  int delivered = 0;
  bool aliveBeforeDestroy = false;
  HWND handedToBeforeDestroy = 0;
  SWP placed{}, desktop{};
  bool active = false, visible = false;
  const int rc = PmTestRunMain(
      [&] {
        return PmRunProgram(
            [&](HAB hab) {
              EXPECT_NE(hab, 0u);
              frame = CreateMainFrame(hab, &client);
              if (frame) {
                EXPECT_TRUE(PmCentreFrame(frame));
              }
              return frame;
            },
            [&](HWND main) {
              handedToBeforeDestroy = main;
              aliveBeforeDestroy = WinIsWindow(0, main);
            });
      },
      [&] {
        // The loop dispatches what is posted while it runs.
        WinPostMsg(client, WM_USER, MPFROMP(&delivered), nullptr);
        PmTestPumpUntilIdle();
        WinQueryWindowPos(frame, &placed);
        WinQueryWindowPos(HWND_DESKTOP, &desktop);
        active = WinQueryActiveWindow(HWND_DESKTOP) == frame;
        visible = WinIsWindowVisible(frame);
      });
  EXPECT_EQ(rc, 0);
  ASSERT_NE(frame, 0u);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(handedToBeforeDestroy, frame);
  EXPECT_TRUE(aliveBeforeDestroy);
  EXPECT_FALSE(WinIsWindow(0, frame));
  // The middle three quarters of the desktop, shown and active.
  EXPECT_EQ(placed.x, desktop.cx / 8);
  EXPECT_EQ(placed.y, desktop.cy / 8);
  EXPECT_EQ(placed.cx, desktop.cx / 4 * 3);
  EXPECT_EQ(placed.cy, desktop.cy / 4 * 3);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(active);
}

TEST(PmProgram, WithoutAMainWindowNoLoopRunsAndTheResultSaysSo) {
  bool scriptRan = false, beforeDestroyRan = false;
  const int rc = PmTestRunMain(
      [&] { return PmRunProgram([](HAB) { return HWND(0); }, [&](HWND) { beforeDestroyRan = true; }); },
      [&] { scriptRan = true; });
  EXPECT_EQ(rc, 1);
  EXPECT_FALSE(scriptRan);
  EXPECT_FALSE(beforeDestroyRan);
  // The window system was given up: a new program starts from scratch.
  HAB hab = WinInitialize(0);
  EXPECT_NE(hab, 0u);
  WinTerminate(hab);
}
