// Cells: their layout, the bar dragged and rotated with the mouse, fixed cells, searches,
// and the procedures a definition installs.
#include "kit_fixture.h"

namespace {

// A pane definition without children; proc, when given, is installed in front of the window
// class's own procedure.
CellDef Leaf(ULONG id, PFNWP proc = nullptr) {
  return CellDef{CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, id, nullptr, nullptr, proc, nullptr, 0};
}

const CellDef kA = Leaf(1);
const CellDef kB = Leaf(2);

// Stores the addresses of the child definitions and copies nothing, so these must still exist when
// the cell is created. The fixed size counts only together with CELL_FIXED and a side flag.
CellDef Cell(ULONG flags, const CellDef* first, const CellDef* second, ULONG fixed = 0, ULONG id = 10,
             PFNWP client = nullptr) {
  return CellDef{flags, nullptr, "", 0, id, first, second, nullptr, client, fixed};
}

}  // namespace

class KitCellTest : public KitTest {};

TEST_F(KitCellTest, LayoutSharesTheAreaByKindSplitFixedSizeBarAndHiddenPanes) {
  // Boxes are x, y, width and height within the frame, with y counted from the bottom. An empty b
  // goes with a cell that has no second pane and is not compared.
  struct Case {
    const char* what;
    ULONG flags;
    ULONG fixed;
    bool second;
    std::vector<LONG> a, b, client;
  };
  // The frame is 300 by 200. At 50 percent the first pane gets 150, the bar the next 2 and the
  // second pane the remaining 148. A fixed size includes the bar: 80 gives a pane of 78 with the
  // bar at 78. With one pane shown the client keeps the full width but has no height, whichever
  // way the cell is divided.
  const std::vector<Case> cases = {
      {"half and half with a bar",
       CELL_SIDEBYSIDE | CELL_BAR | CELL_SPLIT(5),
       0,
       true,
       {0, 0, 150, 200},
       {152, 0, 148, 200},
       {150, 0, 2, 200}},
      {"stacked at 30 percent, first at the bottom",
       CELL_STACKED | CELL_SPLIT(3),
       0,
       true,
       {0, 0, 300, 60},
       {0, 60, 300, 140},
       {0, 0, 0, 0}},
      {"split bits 0 give 50 percent",
       CELL_SIDEBYSIDE,
       0,
       true,
       {0, 0, 150, 200},
       {150, 0, 150, 200},
       {0, 0, 0, 0}},
      {"split bits 12 give 50 percent",
       CELL_SIDEBYSIDE | CELL_SPLIT(12),
       0,
       true,
       {0, 0, 150, 200},
       {150, 0, 150, 200},
       {0, 0, 0, 0}},
      {"90 percent: the second pane gives up the bar",
       CELL_SIDEBYSIDE | CELL_BAR | CELL_SPLIT(9),
       0,
       true,
       {0, 0, 270, 200},
       {272, 0, 28, 200},
       {270, 0, 2, 200}},
      {"fixed first pane is 2 smaller than its size",
       CELL_SIDEBYSIDE | CELL_BAR | CELL_FIXED | CELL_FIXFIRST,
       80,
       true,
       {0, 0, 78, 200},
       {80, 0, 220, 200},
       {78, 0, 2, 200}},
      {"fixed second pane on top",
       CELL_STACKED | CELL_BAR | CELL_FIXED | CELL_FIXSECOND,
       50,
       true,
       {0, 0, 300, 150},
       {0, 152, 300, 48},
       {0, 150, 300, 2}},
      {"fixed without a side stays proportional",
       CELL_SIDEBYSIDE | CELL_FIXED | CELL_SPLIT(2),
       80,
       true,
       {0, 0, 60, 200},
       {60, 0, 240, 200},
       {0, 0, 0, 0}},
      {"a fixed pane larger than the cell takes it all",
       CELL_SIDEBYSIDE | CELL_FIXED | CELL_FIXFIRST,
       500,
       true,
       {0, 0, 300, 200},
       {300, 0, 0, 200},
       {0, 0, 0, 0}},
      {"hidden first pane: the second fills the cell",
       CELL_SIDEBYSIDE | CELL_BAR | CELL_HIDEFIRST,
       0,
       true,
       {0, 0, 0, 0},
       {0, 0, 300, 200},
       {0, 0, 300, 0}},
      {"only a first pane fills the cell",
       CELL_STACKED | CELL_BAR,
       0,
       false,
       {0, 0, 300, 200},
       {},
       {0, 0, 300, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDef def = Cell(c.flags, &kA, c.second ? &kB : nullptr, c.fixed, 10, ClientProc);
    HWND frame = ShowCell(def, 100, 100, 300, 200);
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(Box(WinWindowFromID(frame, 1)), c.a);
    if (c.second) {
      EXPECT_EQ(Box(WinWindowFromID(frame, 2)), c.b);
    }
    EXPECT_EQ(Box(WinWindowFromID(frame, FID_CLIENT)), c.client);
    // Collapsed or not, the client takes the frame's commands.
    Commands().clear();
    // The command is posted, not sent, so it arrives only once the queue is pumped.
    WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(77), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    PmTestPumpUntilIdle();
    EXPECT_EQ(Commands(), std::vector<USHORT>{77});
    WinDestroyWindow(frame);
  }
}

// The steps build on each other, each starting from where the last one left the bar. From 150, 45
// pixels more give 195, which is 65 percent of 300. The far drags stop at 6 and 294, and the last
// two steps must leave 294 alone.
TEST_F(KitCellTest, DraggingTheBarSetsTheSplitStoppingAt2And98Percent) {
  CellDef def = Cell(CELL_SIDEBYSIDE | CELL_BAR | CELL_SPLIT(5), &kA, &kB);
  HWND frame = ShowCell(def, 100, 100, 300, 200);
  HWND bar = WinWindowFromID(frame, FID_CLIENT), a = WinWindowFromID(frame, 1), b = WinWindowFromID(frame, 2);
  struct Step {
    const char* what;
    LONG dx;
    bool escape;
    LONG firstWidth;
  };
  const std::vector<Step> steps = {
      {"45 pixels to the right: 65 percent", 45, false, 195},
      {"far to the left: 2 percent", -600, false, 6},
      {"far to the right: 98 percent", 600, false, 294},
      {"released where it started", 0, false, 294},
      {"cancelled with Escape", -100, true, 294},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The drag starts on the second of the bar's two pixels, and the end point is counted from
    // there, so dx is exactly how far the bar is asked to move.
    PmTestDrag(bar, POINTL{1, 100}, POINTL{1 + s.dx, 100}, 6, s.escape);
    EXPECT_EQ(Pos(a).cx, s.firstWidth);
    EXPECT_EQ(Pos(bar).x, s.firstWidth);
    // The second pane must always end at the frame's right edge: at 98 percent it starts at 296,
    // after the bar, and is 4 wide.
    EXPECT_EQ(Pos(b).x + Pos(b).cx, 300);
  }
  auto* cell = static_cast<CellData*>(WinQueryWindowPtr(frame, QWL_USER));
  ASSERT_NE(cell, nullptr);
  // The split is kept in percent here, while CELL_SPLIT takes tenths. The cancelled drag must not
  // have changed it.
  EXPECT_EQ(cell->split, 98u);
}

// Each click switches between side by side and stacked, but the panes trade places only when the
// cell becomes stacked. That is why it takes four clicks to return. The 30 percent belongs to
// whichever pane is first: 90 of the width or 60 of the height.
TEST_F(KitCellTest, FourRotationsWithButtonTwoBringBackTheFirstArrangement) {
  CellDef def = Cell(CELL_SIDEBYSIDE | CELL_BAR | CELL_SPLIT(3), &kA, &kB);
  HWND frame = ShowCell(def, 100, 100, 300, 200);
  HWND bar = WinWindowFromID(frame, FID_CLIENT), a = WinWindowFromID(frame, 1), b = WinWindowFromID(frame, 2);
  // After each click: a's and b's boxes.
  const std::vector<std::pair<std::vector<LONG>, std::vector<LONG>>> expected = {
      {{0, 0, 90, 200}, {92, 0, 208, 200}},  // a|b at 30 percent
      {{0, 62, 300, 138}, {0, 0, 300, 60}},  // a above b: b is the first pane now
      {{92, 0, 208, 200}, {0, 0, 90, 200}},  // b|a
      {{0, 0, 300, 60}, {0, 62, 300, 138}},  // b above a
      {{0, 0, 90, 200}, {92, 0, 208, 200}},  // a|b again
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      // The bar's place and shape change with each turn, from 2 wide to 2 high, so its middle is
      // worked out afresh before each click.
      SWP at = Pos(bar);
      PmTestClick(bar, at.cx / 2, at.cy / 2, 2);
    }
    EXPECT_EQ(Box(a), expected[i].first);
    EXPECT_EQ(Box(b), expected[i].second);
  }
}

// A rotation carries the hide and fix flags over to the pane they named: a hidden pane
// stays hidden until the pane order and the flags disagree again, and the bar's two pixels
// come from the pane marked as fixed. A hidden pane keeps the box it had when last shown.
TEST_F(KitCellTest, RotationsCarryTheHideAndFixFlagsWithTheirPanes) {
  using Boxes = std::pair<std::vector<LONG>, std::vector<LONG>>;  // a's and b's
  // A pane hidden from the start has the empty box. Two full boxes mean that one pane is shown and
  // the other, now hidden, still has its old box.
  const std::vector<LONG> none{0, 0, 0, 0}, all{0, 0, 300, 200};
  struct Case {
    const char* what;
    ULONG flags;
    std::vector<Boxes> afterRotations;  // before the first, then after each of four
  };
  // The flags change sides on every turn, the panes only on turns to stacked. With the first pane
  // hidden, turn one swaps both, so a stays hidden; turn two swaps the flag alone, so b is hidden
  // instead. The fix flags without CELL_FIXED leave the split at 30 percent and only choose who
  // pays for the bar: 90 less 2 is 88, with the second pane at 90, or 60 stays whole and the
  // second pane gets 138.
  const std::vector<Case> cases = {
      {"first pane hidden, side by side",
       CELL_SIDEBYSIDE | CELL_BAR | CELL_HIDEFIRST | CELL_SPLIT(3),
       {{none, all}, {none, all}, {all, all}, {all, all}, {all, all}}},
      {"second pane hidden, stacked",
       CELL_STACKED | CELL_BAR | CELL_HIDESECOND | CELL_SPLIT(3),
       {{all, none}, {all, all}, {all, all}, {all, all}, {all, all}}},
      {"first pane gives up the bar, side by side",
       CELL_SIDEBYSIDE | CELL_BAR | CELL_FIXFIRST | CELL_SPLIT(3),
       {{{0, 0, 88, 200}, {90, 0, 210, 200}},
        {{0, 62, 300, 138}, {0, 0, 300, 60}},
        {{90, 0, 210, 200}, {0, 0, 88, 200}},
        {{0, 0, 300, 60}, {0, 62, 300, 138}},
        {{0, 0, 88, 200}, {90, 0, 210, 200}}}},
      {"second pane gives up the bar, stacked",
       CELL_STACKED | CELL_BAR | CELL_FIXSECOND | CELL_SPLIT(3),
       {{{0, 0, 300, 60}, {0, 62, 300, 138}},
        {{0, 0, 88, 200}, {90, 0, 210, 200}},
        {{0, 62, 300, 138}, {0, 0, 300, 60}},
        {{90, 0, 210, 200}, {0, 0, 88, 200}},
        {{0, 0, 300, 60}, {0, 62, 300, 138}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellDef def = Cell(c.flags, &kA, &kB);
    HWND frame = ShowCell(def, 100, 100, 300, 200);
    ASSERT_NE(frame, 0u);
    HWND bar = WinWindowFromID(frame, FID_CLIENT), a = WinWindowFromID(frame, 1),
         b = WinWindowFromID(frame, 2);
    for (std::size_t i = 0; i < c.afterRotations.size(); ++i) {
      SCOPED_TRACE(i);
      if (i > 0) {
        SWP at = Pos(bar);
        // With one pane hidden the bar's box has no height, so there is no point on it that a
        // mouse click could reach.
        if (at.cx > 0 && at.cy > 0)
          PmTestClick(bar, at.cx / 2, at.cy / 2, 2);
        else  // one pane shown: the bar has no height to click, but the message still turns it
          WinSendMsg(bar, WM_BUTTON2DOWN, MPFROM2SHORT(0, 0), nullptr);
        PmTestPumpUntilIdle();
      }
      EXPECT_EQ(Box(a), c.afterRotations[i].first);
      EXPECT_EQ(Box(b), c.afterRotations[i].second);
    }
    WinDestroyWindow(frame);
  }
}

TEST_F(KitCellTest, AFixedCellsBarKeepsTheNormalPointerAndIgnoresBothButtons) {
  CellDef movable = Cell(CELL_SIDEBYSIDE | CELL_BAR, &kA, &kB);
  // This frame stands above the other one, from 350 up, so they do not overlap. Its resize pointer
  // shows that the arrow seen later comes from the fixed cell and not from a pointer that never
  // changes.
  HWND other = ShowCell(movable, 100, 350, 300, 100);
  HWND otherBar = WinWindowFromID(other, FID_CLIENT);
  PmTestMouseMove(otherBar, 1, 50);
  EXPECT_EQ(PmTestWidgetOf(otherBar)->cursor().shape(), Qt::SizeHorCursor);

  CellDef fixed = Cell(CELL_SIDEBYSIDE | CELL_BAR | CELL_FIXED | CELL_FIXFIRST, &kA, &kB, 80);
  HWND frame = ShowCell(fixed, 100, 100, 300, 200);
  HWND bar = WinWindowFromID(frame, FID_CLIENT), a = WinWindowFromID(frame, 1);
  PmTestMouseMove(bar, 1, 100);
  EXPECT_EQ(PmTestWidgetOf(bar)->cursor().shape(), Qt::ArrowCursor);
  // On a movable bar this drag of 60 pixels would widen the first pane from 78 to 138.
  PmTestDrag(bar, POINTL{1, 100}, POINTL{61, 100});
  PmTestClick(bar, 1, 100, 2);
  EXPECT_EQ(Box(a), (std::vector<LONG>{0, 0, 78, 200}));
  EXPECT_EQ(Box(bar), (std::vector<LONG>{78, 0, 2, 200}));
}

// WKM_FINDCELL answers with the frame that directly holds the identifier, so the outer frame's own
// gives 0 and 20 gives the outer frame. FindWindowById answers with the window itself and includes
// the one it starts from.
TEST_F(KitCellTest, FindCellAndFindWindowSearchTheTree) {
  const CellDef c = Leaf(3);
  const CellDef inner = Cell(CELL_STACKED, &kB, &c, 0, 20);
  const CellDef outer = Cell(CELL_SIDEBYSIDE | CELL_BAR, &kA, &inner, 0, 10);
  HWND frame = ShowCell(outer, 100, 100, 300, 200);
  HWND innerFrame = WinWindowFromID(frame, 20);
  ASSERT_NE(innerFrame, 0u);
  auto findCell = [&](ULONG id) {
    return HWNDFROMMP(WinSendMsg(frame, WKM_FINDCELL, MPFROMLONG(id), nullptr));
  };
  EXPECT_EQ(findCell(10), 0u);  // the frame's own identifier
  EXPECT_EQ(findCell(1), frame);
  EXPECT_EQ(findCell(20), frame);
  EXPECT_EQ(findCell(2), innerFrame);
  EXPECT_EQ(findCell(3), innerFrame);
  EXPECT_EQ(findCell(99), 0u);
  EXPECT_EQ(FindWindowById(frame, 10), frame);
  EXPECT_EQ(FindWindowById(frame, 20), innerFrame);
  EXPECT_EQ(FindWindowById(frame, 3), WinWindowFromID(innerFrame, 3));
  EXPECT_EQ(FindWindowById(frame, 99), 0u);
  // The inner cell is laid out in the outer cell's second pane.
  EXPECT_EQ(Box(innerFrame), (std::vector<LONG>{152, 0, 148, 200}));
  // The inner cell is 148 by 200 and has no split bits and no bar, so its second pane takes the
  // upper half, from 100 up.
  EXPECT_EQ(Box(WinWindowFromID(innerFrame, 3)), (std::vector<LONG>{0, 100, 148, 100}));
}

namespace {
// Shared by both procedures below, so a test clears it right before the message it wants to
// compare.
std::vector<ULONG> g_seen;
// Forwards by hand through the record that the kit keeps in the pane's QWL_USER, and falls back to
// the default procedure while there is no record.
MRESULT EXPENTRY CountingPaneProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  g_seen.push_back(msg);
  auto* record = static_cast<SubclassRecord*>(WinQueryWindowPtr(hwnd, QWL_USER));
  return record ? record->previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}
// Forwards through the kit's helper instead, since a frame's QWL_USER is read as CellData and not
// as a plain SubclassRecord.
MRESULT EXPENTRY OwnFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  g_seen.push_back(msg);
  return CallPreviousProc(hwnd, msg, mp1, mp2);
}
}  // namespace

TEST_F(KitCellTest, DefinitionProceduresForwardThroughTheKitsRecords) {
  // A definition of kind CELL_NONE creates no window. The cast allows the address of the temporary
  // to be taken, which lives until the end of the whole statement and so through the call.
  EXPECT_EQ(CreateCell(0, HWND_DESKTOP, &static_cast<const CellDef&>(Cell(CELL_NONE, &kA, &kB))), 0u);
  const CellDef counted = Leaf(5, CountingPaneProc);
  CellDef def = Cell(CELL_SIDEBYSIDE, &counted, &kB);
  HWND frame = ShowCell(def, 100, 100, 300, 200);
  HWND pane = WinWindowFromID(frame, 5);
  auto* record = static_cast<SubclassRecord*>(WinQueryWindowPtr(pane, QWL_USER));
  ASSERT_NE(record, nullptr);
  // The record must remember the pane class's own procedure, or forwarded messages would not reach
  // it.
  EXPECT_EQ(record->previous, PaneProc);
  g_seen.clear();
  WinSendMsg(pane, WM_USER + 5, nullptr, nullptr);
  EXPECT_EQ(g_seen, std::vector<ULONG>{WM_USER + 5});
  WinDestroyWindow(frame);
  // The procedure must stay installed until the pane is gone, so the last message it sees is
  // WM_DESTROY.
  EXPECT_EQ(g_seen.back(), static_cast<ULONG>(WM_DESTROY));

  // A cell with a frame procedure of its own gets no layout from the kit.
  def.windowProc = OwnFrameProc;
  // The counting pane is replaced by a plain one, so that its messages do not mix with the frame's
  // in g_seen.
  def.firstChild = &kA;
  frame = ShowCell(def, 100, 100, 300, 200);
  EXPECT_EQ(Box(WinWindowFromID(frame, 1)), (std::vector<LONG>{0, 0, 0, 0}));
  auto* cell = static_cast<CellData*>(WinQueryWindowPtr(frame, QWL_USER));
  ASSERT_NE(cell, nullptr);
  // The kit still fills in the cell's data when the frame has its own procedure; only the placing
  // of the panes is left out.
  EXPECT_EQ(cell->first, WinWindowFromID(frame, 1));
  g_seen.clear();
  WinSendMsg(frame, WM_USER + 6, nullptr, nullptr);
  // One entry means that the message passed through the procedure once and was not handed back to
  // it while being forwarded.
  EXPECT_EQ(g_seen, std::vector<ULONG>{WM_USER + 6});
  WinDestroyWindow(frame);
}
