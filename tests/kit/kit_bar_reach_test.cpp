// A cell's bar is 2 pixels wide but catches the mouse a few pixels either side of it, over
// the panes, which keep their boxes.
#include <QApplication>
#include <QCursor>
#include "kit_fixture.h"

namespace {

const CellDef kA{CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kB{CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, 2, nullptr, nullptr, nullptr, nullptr, 0};

// The pointer a person sees over a window.
Qt::CursorShape SeenPointer(HWND hwnd) {
  if (const QCursor* shown = QApplication::overrideCursor()) return shown->shape();
  return PmTestWidgetOf(hwnd)->cursor().shape();
}

class KitBarReachTest : public KitTest {};

}  // namespace

TEST_F(KitBarReachTest, BesideTheBarTheMouseMovesAndTurnsItWithAResizePointer) {
  struct Case {
    const char* what;
    ULONG kind;
    Qt::CursorShape pointer;
    // Points in the first and the second pane that are 2 pixels off the bar, one 12 off.
    POINTL nearFirst, nearSecond, far;
    std::vector<LONG> a, b, bar;  // the boxes, which the reach leaves as they are
    LONG dx, dy;                  // a drag from nearFirst by this much...
    std::vector<LONG> aAfter;     // ...gives the first pane this box
  };
  const std::vector<Case> cases = {
      {"side by side",
       CELL_SIDEBYSIDE,
       Qt::SizeHorCursor,
       {148, 100},
       {1, 100},
       {138, 100},
       {0, 0, 150, 200},
       {152, 0, 148, 200},
       {150, 0, 2, 200},
       45,
       0,
       {0, 0, 195, 200}},
      {"stacked",
       CELL_STACKED,
       Qt::SizeVerCursor,
       {150, 98},
       {150, 1},
       {150, 88},
       {0, 0, 300, 100},
       {0, 102, 300, 98},
       {0, 100, 300, 2},
       0,
       -40,
       {0, 0, 300, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDef def{c.kind | CELL_BAR | CELL_SPLIT(5), nullptr, "", 0, 10, &kA, &kB, nullptr, nullptr, 0};
    HWND frame = ShowCell(def, 100, 100, 300, 200);
    ASSERT_NE(frame, 0u);
    HWND a = WinWindowFromID(frame, 1), b = WinWindowFromID(frame, 2),
         bar = WinWindowFromID(frame, FID_CLIENT);
    EXPECT_EQ(Box(a), c.a);
    EXPECT_EQ(Box(b), c.b);
    EXPECT_EQ(Box(bar), c.bar);

    // Near the bar on either side the resize pointer shows, and the panes hear nothing.
    PmTestSpy spy({a, b, bar});
    for (auto [pane, at] : {std::pair{a, c.nearFirst}, std::pair{b, c.nearSecond}}) {
      PmTestMouseMove(pane, at.x, at.y);
      EXPECT_EQ(SeenPointer(pane), c.pointer);
    }
    for (const PmTestMsg& m : spy.Take({WM_MOUSEMOVE})) EXPECT_EQ(m.hwnd, bar);
    PmTestMouseMove(a, c.far.x, c.far.y);
    EXPECT_EQ(SeenPointer(a), Qt::ArrowCursor);
    for (const PmTestMsg& m : spy.Take({WM_MOUSEMOVE})) EXPECT_EQ(m.hwnd, a);

    // A press further off is the pane's own.
    PmTestClick(a, c.far.x, c.far.y);
    auto presses = spy.Take({WM_BUTTON1DOWN});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, a);
    EXPECT_EQ(Box(a), c.a);

    // Dragged from beside it, the bar moves as if it were taken itself.
    PmTestDrag(a, c.nearFirst, POINTL{c.nearFirst.x + c.dx, c.nearFirst.y + c.dy}, 6);
    EXPECT_EQ(Box(a), c.aAfter);
    presses = spy.Take({WM_BUTTON1DOWN});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, bar);

    // The second button beside the bar turns the cell, as on the bar; the pane hears none of it.
    spy.Take();
    PmTestClick(b, c.nearSecond.x, c.nearSecond.y, 2);
    const std::vector<LONG> turned = Box(bar);
    EXPECT_EQ(c.kind == CELL_SIDEBYSIDE ? turned[3] : turned[2], 2);
    for (const PmTestMsg& m : spy.Take({WM_BUTTON2DOWN, WM_BUTTON2UP, WM_CONTEXTMENU}))
      EXPECT_EQ(m.hwnd, bar);
    WinDestroyWindow(frame);
    PmTestPumpUntilIdle();
  }
}

TEST_F(KitBarReachTest, AFixedBarCatchesNothingBesideIt) {
  CellDef def{CELL_SIDEBYSIDE | CELL_BAR | CELL_FIXED | CELL_FIXFIRST,
              nullptr,
              "",
              0,
              10,
              &kA,
              &kB,
              nullptr,
              nullptr,
              80};
  HWND frame = ShowCell(def, 100, 100, 300, 200);
  HWND a = WinWindowFromID(frame, 1);
  PmTestSpy spy({a});
  PmTestMouseMove(a, 76, 100);
  EXPECT_EQ(SeenPointer(a), Qt::ArrowCursor);
  PmTestDrag(a, POINTL{76, 100}, POINTL{136, 100});
  EXPECT_EQ(Box(a), (std::vector<LONG>{0, 0, 78, 200}));
  EXPECT_EQ(spy.Take({WM_BUTTON1DOWN}).size(), 1u);  // the pane's own
  WinDestroyWindow(frame);
}
