// Bubble help on toolbar buttons: when it shows, where, for how long, and when not.
#include "kit_fixture.h"

namespace {

const CellDef kA = {CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
// The cell has kA as its one pane, so the toolbar tests need no split or bar.
const CellDef kHome = {CELL_STACKED, nullptr, "Home",  FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER,
                       50,           &kA,     nullptr, nullptr,
                       nullptr,      0};
// The list goes to the kit without a length, so the closing 0 has to stay last.
const ULONG kButtons[] = {301, 302, 303, 307, 0};

}  // namespace

class KitBubbleTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The text has 51 characters. BubbleText can hold 63, so a result of 31 is the kit's cut and
    // not the test's.
    PmAddStringResource(NULLHANDLE, 303, "A hint that runs on well past thirty-one characters");
    home_ = ShowCell(kHome, 100, 100, 400, 300);
    ASSERT_NE(home_, 0u);
  }
  HWND Attach(ULONG flags) {
    ToolbarDef def{flags, 900, kButtons};
    AttachToolbar(home_, &def);
    PmTestPumpUntilIdle();
    return FindWindowById(home_, 900);
  }
  // Looked up anew on each call, because a bubble goes away and is replaced within a test; 0 means
  // that none is open.
  static HWND Bubble() { return WinWindowFromID(HWND_DESKTOP, TBID_HINT); }
  static std::string BubbleText() {
    char text[64] = "";
    WinQueryWindowText(WinWindowFromID(Bubble(), FID_CLIENT), sizeof text, text);
    return text;
  }
  // Aims at the button's middle; dx shifts the point sideways, so that a second call on the same
  // button is a real movement.
  static void Hover(HWND button, LONG dx = 0) {
    SWP b = Pos(button);
    PmTestMouseMove(button, b.cx / 2 + dx, b.cy / 2);
  }
  HWND home_ = 0;
};

TEST_F(KitBubbleTest, ShowsAtOnceGoesAfterOneAndAHalfSecondsAndComesBackOnlyForAnotherButton) {
  HWND toolbar = Attach(TB_HINTS | TB_TOP);
  HWND first = FindWindowById(toolbar, 301), second = FindWindowById(toolbar, 302);
  Hover(first);
  ASSERT_NE(Bubble(), 0u);
  EXPECT_EQ(BubbleText(), "New document");
  EXPECT_TRUE(WinIsWindowVisible(Bubble()));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), home_);
  // Its top edge touches the button's bottom edge, left edges aligned.
  RECTL button = DesktopRect(first), bubble = DesktopRect(Bubble());
  // The y axis grows upward, so a bubble hanging below the button has its yTop at the button's
  // yBottom.
  EXPECT_EQ((std::vector<LONG>{bubble.xLeft, bubble.yTop}),
            (std::vector<LONG>{button.xLeft, button.yBottom}));
  // Wider than its two side borders together, so there is room left for the text.
  EXPECT_GT(bubble.xRight - bubble.xLeft, 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME));
  PmTestPumpFor(1000);
  EXPECT_NE(Bubble(), 0u);
  // The two waits add up to 2100 ms, so the 1500 ms limit falls between the checks, with some 500
  // ms to spare on either side.
  PmTestPumpFor(1100);
  EXPECT_EQ(Bubble(), 0u);
  Hover(first, 2);
  Hover(first, -2);
  EXPECT_EQ(Bubble(), 0u);
  Hover(second);
  ASSERT_NE(Bubble(), 0u);
  EXPECT_EQ(BubbleText(), "Open a document");
  // Moving on replaces the bubble at once.
  Hover(FindWindowById(toolbar, 303));
  EXPECT_EQ(BubbleText(), std::string("A hint that runs on well past thirty-one characters").substr(0, 31));
  Hover(FindWindowById(toolbar, 307));  // no such string: an empty bubble
  ASSERT_NE(Bubble(), 0u);
  EXPECT_EQ(BubbleText(), "");
}

TEST_F(KitBubbleTest, AColumnsBubbleStandsRightOfTheButtonBottomsAligned) {
  HWND toolbar = Attach(TB_HINTS | TB_LEFT | TB_VERTICAL);
  HWND second = FindWindowById(toolbar, 302);
  Hover(second);
  ASSERT_NE(Bubble(), 0u);
  RECTL button = DesktopRect(second), bubble = DesktopRect(Bubble());
  EXPECT_EQ((std::vector<LONG>{bubble.xLeft, bubble.yBottom}),
            (std::vector<LONG>{button.xRight, button.yBottom}));
}

TEST_F(KitBubbleTest, NoBubbleWhileAnotherWindowIsActiveOrAfterARightDoubleClickOnTheGrip) {
  HWND toolbar = Attach(TB_HINTS | TB_TOP);
  ULONG flags = FCF_TITLEBAR;
  HWND other =
      WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Kit.Pane", "Another program", 0, NULLHANDLE, 60, nullptr);
  WinSetWindowPos(other, 0, 600, 100, 150, 100, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  PmTestPumpUntilIdle();
  ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), other);
  Hover(FindWindowById(toolbar, 301));
  EXPECT_EQ(Bubble(), 0u);
  // Without this the next check would pass merely because the other window is still active.
  WinSetActiveWindow(HWND_DESKTOP, home_);
  PmTestPumpUntilIdle();

  HWND grip = WinWindowFromID(toolbar, FID_CLIENT);
  // The last argument picks the second mouse button. This double click turns the bubbles off and
  // the one below turns them on again. Each hover takes a button not used before, since returning
  // to the same one shows nothing anyway.
  PmTestDoubleClick(grip, 4, 5, 2);
  Hover(FindWindowById(toolbar, 302));
  EXPECT_EQ(Bubble(), 0u);
  PmTestDoubleClick(grip, 4, 5, 2);
  Hover(FindWindowById(toolbar, 303));
  EXPECT_NE(Bubble(), 0u);
  WinDestroyWindow(other);
}

TEST_F(KitBubbleTest, AToolbarWithoutHintsShowsNoneAndARightDoubleClickDoesNotTurnThemOn) {
  HWND toolbar = Attach(TB_TOP);
  PmTestDoubleClick(WinWindowFromID(toolbar, FID_CLIENT), 4, 5, 2);
  Hover(FindWindowById(toolbar, 301));
  EXPECT_EQ(Bubble(), 0u);
}

TEST_F(KitBubbleTest, AFloatingToolbarDraggedByItsGripShowsItsBubblesAtOnce) {
  HWND toolbar = Attach(TB_HINTS);
  // With neither TB_TOP nor TB_LEFT given, the toolbar is a child of the desktop, though it is
  // still found from home_.
  ASSERT_EQ(WinQueryWindow(toolbar, QW_PARENT), HWND_DESKTOP);
  SWP before = Pos(toolbar);
  DragToolbarTo(toolbar, before.x + 98, before.y + 49);
  // Makes sure that the drag really took place before the bubble is tried.
  ASSERT_EQ(Pos(toolbar).x, before.x + 98);
  Hover(FindWindowById(toolbar, 302));
  EXPECT_NE(Bubble(), 0u);
}
