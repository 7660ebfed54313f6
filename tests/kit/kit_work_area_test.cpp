// Floating toolbars and bubbles stay on the screen's work area: dropped at an edge, turned
// at an edge, or showing the hint of a button at an edge. Bubble texts have room around them.
#include <cstring>
#include "kit_fixture.h"

namespace {

const CellDef kA = {CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kHome = {CELL_STACKED, nullptr, "Home",  FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER,
                       50,           &kA,     nullptr, nullptr,
                       nullptr,      0};
// 303 comes last, so in a row its button is the one nearest the right edge.
const ULONG kButtons[] = {301, 302, 303, 0};

}  // namespace

class KitWorkAreaTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The hint of button 303 is 51 characters long, so that its bubble is much wider than the
    // button and would run off the right edge if it were not moved.
    PmAddStringResource(NULLHANDLE, 303, "A hint that runs on well past thirty-one characters");
    home_ = ShowCell(kHome, 100, 100, 400, 300);
    ASSERT_NE(home_, 0u);
    ASSERT_TRUE(WinQueryDesktopWorkArea(HWND_DESKTOP, &area_));
  }
  // Pass 0 for a row or TB_VERTICAL for a column. The result is 0 if no toolbar was made, so
  // callers check it first.
  HWND Float(ULONG flags) {
    ToolbarDef def{TB_HINTS | flags, 900, kButtons};  // no edge: it floats
    AttachToolbar(home_, &def);
    PmTestPumpUntilIdle();
    return FindWindowById(home_, 900);
  }
  ::testing::AssertionResult OnWorkArea(HWND hwnd) {
    // Desktop coordinates grow upwards, so yTop is the larger one. xRight and yTop lie just
    // outside the window, which is why touching the work area's limits still counts as on it.
    RECTL r = DesktopRect(hwnd);
    if (r.xLeft >= area_.xLeft && r.yBottom >= area_.yBottom && r.xRight <= area_.xRight &&
        r.yTop <= area_.yTop)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.xLeft << ", " << r.yBottom << ", " << r.xRight << ", "
                                         << r.yTop << ") leaves the work area";
  }
  static ULONG Flags(HWND toolbar) {
    return LONGFROMMR(WinSendMsg(toolbar, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr));
  }
  static HWND Bubble() { return WinWindowFromID(HWND_DESKTOP, TBID_HINT); }
  HWND home_ = 0;
  RECTL area_{};
};

TEST_F(KitWorkAreaTest, AFloatingToolbarDroppedOverAnEdgeStaysOnTheWorkArea) {
  HWND toolbar = Float(0);
  ASSERT_NE(toolbar, 0u);
  const SWP size = Pos(toolbar);
  struct Drop {
    const char* edge;
    LONG x, y;
  };
  // Each drop puts the lower left corner where part of the toolbar would hang over, such as half
  // its width at the right. The same toolbar is used throughout, so each drag starts where the
  // last one ended.
  for (const Drop& d : {Drop{"right", area_.xRight - size.cx / 2, 300}, Drop{"top", 300, area_.yTop - 5},
                        Drop{"left", area_.xLeft - 30, 300}, Drop{"bottom", 300, area_.yBottom - 10}}) {
    SCOPED_TRACE(d.edge);
    DragToolbarTo(toolbar, d.x, d.y);
    // It must still float: docking would also bring it back on the screen and hide a failure.
    EXPECT_EQ(Flags(toolbar) & TB_EDGEMASK, 0u);
    EXPECT_TRUE(OnWorkArea(toolbar));
  }
}

TEST_F(KitWorkAreaTest, AColumnTurnedIntoARowAtTheRightEdgeStaysOnTheWorkArea) {
  HWND toolbar = Float(TB_VERTICAL);
  ASSERT_NE(toolbar, 0u);
  // The column ends flush with the right edge, so a wider row opened from its grip has to be
  // shifted left to fit.
  DragToolbarTo(toolbar, area_.xRight - Pos(toolbar).cx, 300);
  ASSERT_TRUE(OnWorkArea(toolbar));
  DoubleClickThroughTracking(WinWindowFromID(toolbar, FID_CLIENT), 4, 4);
  // A column that never turned would pass the last check too.
  ASSERT_FALSE(Flags(toolbar) & TB_VERTICAL);
  EXPECT_TRUE(OnWorkArea(toolbar));
}

TEST_F(KitWorkAreaTest, ABubbleAtAnEdgeStaysOnTheWorkAreaBesideItsButton) {
  HWND toolbar = Float(0);
  ASSERT_NE(toolbar, 0u);
  const SWP size = Pos(toolbar);
  HWND last = FindWindowById(toolbar, 303);
  struct Where {
    const char* edge;
    LONG x, y;
    bool above;  // the bubble goes above the button, where below has no room
  };
  // Both drops put the row flush with the right edge. The second also sits on the bottom edge,
  // which leaves no room below the button.
  for (const Where& w : {Where{"right", area_.xRight - size.cx, 300, false},
                         Where{"bottom right", area_.xRight - size.cx, area_.yBottom, true}}) {
    SCOPED_TRACE(w.edge);
    DragToolbarTo(toolbar, w.x, w.y);
    // The person clicks into the frame, then points at the buttons.
    PmTestClick(FindWindowById(home_, 1), 20, 20);
    PmTestMouseMove(FindWindowById(toolbar, 301), 5, 5);
    PmTestMouseMove(last, 5, 5);
    ASSERT_NE(Bubble(), 0u);
    EXPECT_TRUE(OnWorkArea(Bubble()));
    // Equal edges mean that the bubble touches the button, with neither gap nor overlap.
    RECTL button = DesktopRect(last), bubble = DesktopRect(Bubble());
    if (w.above)
      EXPECT_EQ(bubble.yBottom, button.yTop);
    else
      EXPECT_EQ(bubble.yTop, button.yBottom);
    EXPECT_LT(bubble.xLeft, button.xRight);  // still under or over the button
  }
}

TEST_F(KitWorkAreaTest, ABubbleLeavesRoomAroundItsText) {
  HWND toolbar = Float(0);
  ASSERT_NE(toolbar, 0u);
  PmTestMouseMove(FindWindowById(toolbar, 302), 5, 5);
  ASSERT_NE(Bubble(), 0u);
  HWND text = WinWindowFromID(Bubble(), FID_CLIENT);
  char hint[64] = "";
  WinQueryWindowText(text, sizeof hint, hint);
  POINTL box[TXTBOX_COUNT] = {};
  HPS hps = WinGetPS(text);
  GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(hint)), hint, TXTBOX_COUNT, box);
  WinReleasePS(hps);
  const LONG textWidth = box[TXTBOX_TOPRIGHT].x - box[TXTBOX_TOPLEFT].x;
  const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  // The bubble needs its text, a border on both sides and 6 more pixels: a text 60 wide with a
  // border of 4 asks for at least 74.
  EXPECT_GE(Pos(Bubble()).cx, textWidth + 2 * border + 6);
  PmTestGrabPng(Bubble(), PmTestScreenshotPath("kit/bubble-padding.png"));
}
