// What stays on top, and which window stays active, when a person clicks floating
// toolbars, bubbles and the frame they belong to.
#include "x11_fixture.h"

namespace {

const CellDef kA = {CELL_CONTROL, "X11.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kB = {CELL_CONTROL, "X11.Pane", "", WS_VISIBLE, 2, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kHome = {CELL_SIDEBYSIDE | CELL_BAR,
                       nullptr,
                       "Home",
                       FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER,
                       kDemoFrame,
                       &kA,
                       &kB,
                       nullptr,
                       X11Test::ClientProc,
                       0};
const ULONG kButtons[] = {301, 302, TBID_SEPARATOR, 303, 0};

}  // namespace

class X11StackingTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    home_ = ShowCell(kHome, 200, 200, 500, 400);
    ASSERT_NE(home_, 0u);
  }
  HWND Attach(ULONG flags) {
    ToolbarDef def{flags, 900, kButtons};
    AttachToolbar(home_, &def);
    HWND toolbar = FindWindowById(home_, 900);
    if (toolbar) WaitFor([&] { return StackIndex(toolbar) >= 0; });
    Settle();
    return toolbar;
  }
  static SWP Pos(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
  }
  static ULONG Flags(HWND toolbar) {
    return LONGFROMMR(WinSendMsg(toolbar, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr));
  }
  HWND home_ = 0;
};

TEST_F(X11StackingTest, AFloatingToolbarStaysAboveItsFrameWhateverIsClicked) {
  HWND toolbar = Attach(TB_HINTS);  // no edge: it floats, over the frame's lower left corner
  ASSERT_NE(toolbar, 0u);
  ASSERT_GT(StackIndex(toolbar), StackIndex(home_));
  HWND grip = WinWindowFromID(toolbar, FID_CLIENT);
  HWND pane = FindWindowById(home_, 2);
  ASSERT_NE(pane, 0u);
  struct Click {
    const char* what;
    std::function<QPoint()> where;
    int count;
    std::function<bool()> arrived;
  };
  const std::vector<Click> clicks = {
      {"a button", [&] { return Middle(FindWindowById(toolbar, 301)); }, 1,
       [] { return Commands() == std::vector<USHORT>{301}; }},
      {"the frame", [&] { return Middle(pane); }, 1, [] { return PaneClicks() == 1; }},
      {"the grip", [&] { return Middle(grip); }, 1, [] { return true; }},
      {"the grip twice", [&] { return Middle(grip); }, 2, [&] { return Flags(toolbar) & TB_VERTICAL; }},
      {"the frame again", [&] { return Middle(pane); }, 1, [] { return PaneClicks() == 2; }},
      {"a button of the column", [&] { return Middle(FindWindowById(toolbar, 303)); }, 1,
       [] {
         return Commands() == std::vector<USHORT>{301, 303};
       }},
  };
  const xcb_window_t frame = XWindowOf(home_);
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.what);
    XClick(c.where(), c.count);
    EXPECT_TRUE(WaitFor(c.arrived));
    Settle();
    EXPECT_GT(StackIndex(toolbar), StackIndex(home_));
    // A toolbar takes no activation from its frame.
    EXPECT_EQ(ActiveWindow(), frame);
    // And the layer has it where the screen shows it.
    SWP desktop = Pos(HWND_DESKTOP), at = Pos(toolbar);
    EXPECT_EQ(QPoint(at.x, desktop.cy - (at.y + at.cy)), Global(toolbar, 0, at.cy - 1));
  }
  // The whole screen as the X server shows it: the column over the frame.
  EXPECT_TRUE(SaveScreen("x11/floating-column-over-frame.png"));
}

TEST_F(X11StackingTest, ABubbleShowsAboveItsFloatingToolbarAndTheFrame) {
  HWND toolbar = Attach(TB_HINTS);
  ASSERT_NE(toolbar, 0u);
  HWND button = FindWindowById(toolbar, 302);
  QPoint at = Middle(button);
  MovePointer(at);
  HWND bubble = 0;
  ASSERT_TRUE(WaitFor([&] {
    bubble = WinWindowFromID(HWND_DESKTOP, TBID_HINT);
    return bubble && StackIndex(bubble) >= 0;
  }));
  Settle();
  EXPECT_GT(StackIndex(bubble), StackIndex(toolbar));
  EXPECT_GT(StackIndex(toolbar), StackIndex(home_));
  EXPECT_EQ(ActiveWindow(), XWindowOf(home_));
}

// A floating toolbar dragged by its grip moves by as much as the pointer did, and its
// buttons show their bubbles at once afterwards.
TEST_F(X11StackingTest, AToolbarDraggedByItsGripMovesByThePointersWayAndKeepsItsBubbles) {
  HWND toolbar = Attach(TB_HINTS);
  ASSERT_NE(toolbar, 0u);
  const SWP before = Pos(toolbar);
  const QPoint from = Middle(WinWindowFromID(toolbar, FID_CLIENT)), by(98, 49);
  MovePointer(from);
  Xdo("mousedown 1");
  for (int step = 1; step <= 4; ++step) MovePointer(from + by * step / 4);
  Xdo("mouseup 1");
  ASSERT_TRUE(WaitFor([&] { return Pos(toolbar).x != before.x; }));
  Settle();
  const SWP after = Pos(toolbar);
  EXPECT_EQ(QPoint(after.x - before.x, after.y - before.y), QPoint(by.x(), -by.y()));
  EXPECT_EQ(ActiveWindow(), XWindowOf(home_));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), home_);
  MovePointer(Middle(FindWindowById(toolbar, 303)));
  EXPECT_TRUE(WaitFor([] { return WinWindowFromID(HWND_DESKTOP, TBID_HINT) != 0; }, 1000));
}
