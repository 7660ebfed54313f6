// Toolbars: docked layout at each edge, dragging the grip to dock, undock and move,
// double clicks on the grip, buttons found and pressed through the cell frame.
#include "kit_fixture.h"

namespace {

const CellDef kA = {CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kB = {CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, 2, nullptr, nullptr, nullptr, nullptr, 0};
// A main window of the program's kind: title bar, menu (the demo's menu 100), size border.
const CellDef kHome = {CELL_SIDEBYSIDE | CELL_BAR,
                       nullptr,
                       "Home",
                       FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER,
                       kDemoFrame,
                       &kA,
                       &kB,
                       nullptr,
                       KitTest::ClientProc,
                       0};
const ULONG kButtons[] = {301, 302, TBID_SEPARATOR, 303, 0};

}  // namespace

class KitToolbarTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    home_ = ShowCell(kHome, 100, 100, 400, 300);
    ASSERT_NE(home_, 0u);
    menu_ = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  }

  HWND Attach(ULONG flags, ULONG id = 900) {
    ToolbarDef def{flags, id, kButtons};
    AttachToolbar(home_, &def);
    PmTestPumpUntilIdle();
    return FindWindowById(home_, id);
  }
  static ULONG Flags(HWND toolbar) {
    return LONGFROMMR(WinSendMsg(toolbar, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr));
  }
  static HWND Grip(HWND toolbar) { return WinWindowFromID(toolbar, FID_CLIENT); }
  // The natural size of the toolbar as a row or column, from its buttons' own sizes.
  SIZEL Natural(HWND toolbar, bool column, LONG border) {
    SWP b = Pos(FindWindowById(toolbar, 301));
    return column ? SIZEL{b.cx + 2 * border, 8 + 3 * b.cy + 7 + 2 * border}
                  : SIZEL{8 + 3 * b.cx + 7 + 2 * border, b.cy + 2 * border};
  }
  HWND home_ = 0;
  LONG menu_ = 0;
};

TEST_F(KitToolbarTest, DockedToolbarsTakeTheirEdgeBeforeThePanesShareTheRest) {
  const LONG inside = 300 - menu_;  // the menu bar is the frame's; the window manager has the title
  struct Case {
    ULONG flags;
    bool column;
    // toolbar box and first pane box, from the natural size n
    std::function<std::vector<LONG>(SIZEL)> toolbar, pane;
  };
  const std::vector<Case> cases = {
      {TB_TOP | TB_VERTICAL, false,  // a top toolbar is a row whatever the definition says
       [&](SIZEL n) {
         return std::vector<LONG>{0, inside - n.cy, 400, n.cy};
       },
       [&](SIZEL n) {
         return std::vector<LONG>{0, 0, 200, inside - n.cy};
       }},
      {TB_BOTTOM, false,
       [&](SIZEL n) {
         return std::vector<LONG>{0, 0, 400, n.cy};
       },
       [&](SIZEL n) {
         return std::vector<LONG>{0, n.cy, 200, inside - n.cy};
       }},
      {TB_LEFT | TB_VERTICAL, true,
       [&](SIZEL n) {
         return std::vector<LONG>{0, 0, n.cx, inside};
       },
       [&](SIZEL n) {
         return std::vector<LONG>{n.cx, 0, (400 - n.cx) / 2, inside};
       }},
      {TB_RIGHT | TB_VERTICAL, true,
       [&](SIZEL n) {
         return std::vector<LONG>{400 - n.cx, 0, n.cx, inside};
       },
       [&](SIZEL n) {
         return std::vector<LONG>{0, 0, (400 - n.cx) / 2, inside};
       }},
  };
  HWND a = WinWindowFromID(home_, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    HWND toolbar = Attach(c.flags);
    ASSERT_NE(toolbar, 0u);
    EXPECT_EQ(Flags(toolbar), c.flags & (c.column ? 0xFFu : ~static_cast<ULONG>(TB_VERTICAL)));
    EXPECT_EQ(WinQueryWindow(toolbar, QW_PARENT), home_);
    SIZEL n = Natural(toolbar, c.column, 1);
    EXPECT_EQ(Box(toolbar), c.toolbar(n));
    EXPECT_EQ(Box(a), c.pane(n));
    // Behind the grip: a row on the bottom edge, a column against the left edge from the top.
    SWP first = Pos(FindWindowById(toolbar, 301)), grip = Pos(Grip(toolbar));
    if (c.column) {
      EXPECT_EQ((std::vector<LONG>{first.x, first.y + first.cy}),
                (std::vector<LONG>{1, Pos(toolbar).cy - 1 - 8}));
      EXPECT_EQ((std::vector<LONG>{grip.y, grip.cy}), (std::vector<LONG>{Pos(toolbar).cy - 1 - 8, 8}));
    } else {
      EXPECT_EQ((std::vector<LONG>{first.x, first.y}), (std::vector<LONG>{9, 1}));
      EXPECT_EQ((std::vector<LONG>{grip.x, grip.cx}), (std::vector<LONG>{1, 8}));
    }
    WinDestroyWindow(toolbar);
    PmTestPumpUntilIdle();
  }
  // Top and bottom toolbars span the whole width, left and right ones the height left.
  HWND top = Attach(TB_TOP, 901);
  HWND left = Attach(TB_LEFT | TB_VERTICAL, 902);
  SIZEL row = Natural(top, false, 1);
  EXPECT_EQ(Box(top), (std::vector<LONG>{0, inside - row.cy, 400, row.cy}));
  EXPECT_EQ(Box(left), (std::vector<LONG>{0, 0, Natural(left, true, 1).cx, inside - row.cy}));
}

TEST_F(KitToolbarTest, DroppingAFloatingToolbarNearAnEdgeDocksItWithBottomRightTopLeftPrecedence) {
  const LONG top = 400 - menu_;  // the home frame's top, below its menu bar, on the desktop
  struct Case {
    const char* what;
    LONG x, y;  // where the lower left corner is dropped
    ULONG edge;
  };
  const std::vector<Case> cases = {
      {"left edge, 3 pixels in", 103, 200, TB_LEFT},
      {"left edge, 6 pixels out", 94, 200, TB_LEFT},
      {"right edge", 0, 200, TB_RIGHT},
      {"top edge", 250, 0, TB_TOP},
      {"bottom edge", 250, 95, TB_BOTTOM},
      {"bottom left corner: bottom wins", 100, 100, TB_BOTTOM},
      {"top right corner: right wins", 0, 0, TB_RIGHT},
      {"top left corner: top wins", 100, 0, TB_TOP},
      {"7 pixels off the left edge: stays floating there", 93, 200, 0},
      {"in the middle: stays floating there", 250, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND toolbar = Attach(TB_HINTS, 903);
    ASSERT_NE(toolbar, 0u);
    ASSERT_EQ(WinQueryWindow(toolbar, QW_PARENT), HWND_DESKTOP);
    SIZEL n = Natural(toolbar, false, 3);
    EXPECT_EQ(Box(toolbar),
              (std::vector<LONG>{104, 104, n.cx, n.cy}));  // 4 right of and above the home frame
    LONG x = c.x, y = c.y;
    if (c.edge == TB_RIGHT) x = 500 - n.cx + 2;
    if (c.edge == TB_TOP || (c.edge == TB_RIGHT && c.y == 0)) y = top - n.cy - 4;
    DragToolbarTo(toolbar, x, y);
    EXPECT_EQ(Flags(toolbar) & TB_EDGEMASK, c.edge);
    if (c.edge) {
      EXPECT_EQ(WinQueryWindow(toolbar, QW_PARENT), home_);
      EXPECT_EQ(static_cast<bool>(Flags(toolbar) & TB_VERTICAL), c.edge == TB_LEFT || c.edge == TB_RIGHT);
      EXPECT_EQ(Pos(toolbar).cx,
                c.edge == TB_LEFT || c.edge == TB_RIGHT ? Natural(toolbar, true, 1).cx : 400);
      EXPECT_TRUE(WinIsWindowVisible(toolbar));
    } else {
      EXPECT_EQ(WinQueryWindow(toolbar, QW_PARENT), HWND_DESKTOP);
      EXPECT_EQ(Box(toolbar), (std::vector<LONG>{x, y, n.cx, n.cy}));
    }
    WinDestroyWindow(toolbar);
    PmTestPumpUntilIdle();
  }
}

TEST_F(KitToolbarTest, ADockedToolbarDraggedAwayFloatsWithItsGripUnderThePointerOrDocksElsewhere) {
  HWND toolbar = Attach(TB_HINTS | TB_TOP);
  HWND a = WinWindowFromID(home_, 1);
  LONG before = Pos(a).cy;
  POINTL p = DragToolbarTo(toolbar, 250, 180);
  EXPECT_EQ(Flags(toolbar) & TB_EDGEMASK, 0u);
  EXPECT_EQ(WinQueryWindow(toolbar, QW_PARENT), HWND_DESKTOP);
  SIZEL n = Natural(toolbar, false, 3);
  EXPECT_EQ(Box(toolbar), (std::vector<LONG>{p.x - 4, p.y - n.cy / 2, n.cx, n.cy}));
  EXPECT_GT(Pos(a).cy, before);  // the panes took the space back
  EXPECT_TRUE(WinIsWindowVisible(toolbar));

  // Docked at the top again, then dragged straight to the right edge: a column there.
  DragToolbarTo(toolbar, 250, 400 - menu_ - n.cy);
  ASSERT_EQ(Flags(toolbar) & TB_EDGEMASK, static_cast<ULONG>(TB_TOP));
  EXPECT_EQ(Pos(a).cy, before);
  DragToolbarTo(toolbar, 500 - Natural(toolbar, false, 1).cx, 200);
  EXPECT_EQ(Flags(toolbar) & (TB_EDGEMASK | TB_VERTICAL), static_cast<ULONG>(TB_RIGHT | TB_VERTICAL));
  SIZEL column = Natural(toolbar, true, 1);
  EXPECT_EQ(Box(toolbar), (std::vector<LONG>{400 - column.cx, 0, column.cx, 300 - menu_}));
  // A release where the drag started changes nothing.
  HWND grip = Grip(toolbar);
  PmTestDrag(grip, POINTL{3, 3}, POINTL{3, 3});
  EXPECT_EQ(Box(toolbar), (std::vector<LONG>{400 - column.cx, 0, column.cx, 300 - menu_}));
}

TEST_F(KitToolbarTest, DoubleClickOnTheGripTurnsAFloatingToolbarAndLeavesADockedOne) {
  HWND floating = Attach(TB_HINTS, 904);
  HWND grip = Grip(floating);
  POINTL p = OnDesktop(grip, 4, 5);
  DoubleClickThroughTracking(grip, 4, 5);
  SIZEL column = Natural(floating, true, 3);
  ASSERT_TRUE(Flags(floating) & TB_VERTICAL);
  EXPECT_EQ(Box(floating),
            (std::vector<LONG>{p.x - column.cx / 2, p.y - column.cy + 4, column.cx, column.cy}));
  EXPECT_TRUE(WinIsWindowVisible(floating));
  // The grip of a column is its top: the buttons hang below it.
  grip = Grip(floating);
  EXPECT_EQ(Pos(grip).y, column.cy - 3 - 8);
  p = OnDesktop(grip, 5, 4);
  DoubleClickThroughTracking(grip, 5, 4);
  SIZEL row = Natural(floating, false, 3);
  EXPECT_FALSE(Flags(floating) & TB_VERTICAL);
  EXPECT_EQ(Box(floating), (std::vector<LONG>{p.x - 4, p.y - row.cy / 2, row.cx, row.cy}));

  HWND docked = Attach(TB_HINTS | TB_TOP, 905);
  std::vector<LONG> box = Box(docked);
  DoubleClickThroughTracking(Grip(docked), 4, 5);
  EXPECT_EQ(Flags(docked), static_cast<ULONG>(TB_HINTS | TB_TOP));
  EXPECT_EQ(Box(docked), box);
}

TEST_F(KitToolbarTest, ButtonsAreFoundThroughTheCellFrameAndTheirCommandsReachTheClient) {
  HWND toolbar = Attach(TB_HINTS | TB_TOP);
  HWND button = FindWindowById(home_, 303);
  ASSERT_NE(button, 0u);
  EXPECT_EQ(WinQueryWindow(button, QW_PARENT), toolbar);
  EXPECT_EQ(FindWindowById(toolbar, 303), button);
  EXPECT_EQ(FindWindowById(home_, 900), toolbar);
  EXPECT_EQ(FindWindowById(home_, 1), WinWindowFromID(home_, 1));
  PmTestPressButton(button);
  EXPECT_EQ(Commands(), std::vector<USHORT>{303});
  // A window that is no cell gets no toolbar.
  HWND plain =
      WinCreateWindow(HWND_DESKTOP, "Kit.Pane", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 5, nullptr, nullptr);
  ToolbarDef def{TB_TOP, 906, kButtons};
  AttachToolbar(plain, &def);
  AttachToolbar(0, &def);
  EXPECT_EQ(WinWindowFromID(plain, 906), 0u);
  EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 906), 0u);
}

TEST_F(KitToolbarTest, FloatingToolbarsStayAboveTheirCellAndGoWithIt) {
  HWND first = Attach(TB_HINTS, 907);
  HWND second = Attach(TB_HINTS, 908);  // attached last: first in the cell's list
  ULONG flags = FCF_TITLEBAR;
  HWND other =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Kit.Pane", "", 0, NULLHANDLE, 60, nullptr);
  WinSetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  ASSERT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), other);
  WinSetWindowPos(home_, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), second);
  EXPECT_EQ(WinQueryWindow(second, QW_NEXT), first);
  EXPECT_EQ(WinQueryWindow(first, QW_NEXT), home_);
  EXPECT_EQ(WinQueryWindow(home_, QW_NEXT), other);
  // Activated, as when the user clicks it, the cell has its toolbars above it again.
  WinSetActiveWindow(HWND_DESKTOP, other);
  WinSetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  PmTestPumpUntilIdle();
  WinSetActiveWindow(HWND_DESKTOP, home_);
  PmTestPumpUntilIdle();
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), second);
  EXPECT_EQ(WinQueryWindow(second, QW_NEXT), first);
  // A bubble showing when the cell goes: the toolbars and the bubble go with it.
  SWP b = Pos(FindWindowById(first, 301));
  PmTestMouseMove(FindWindowById(first, 301), b.cx / 2, b.cy / 2);
  HWND bubble = WinWindowFromID(HWND_DESKTOP, TBID_HINT);
  EXPECT_NE(bubble, 0u);
  WinDestroyWindow(home_);
  EXPECT_FALSE(WinIsWindow(hab_, first));
  EXPECT_FALSE(WinIsWindow(hab_, second));
  EXPECT_FALSE(WinIsWindow(hab_, bubble));
  EXPECT_TRUE(WinIsWindow(hab_, other));
}

// A quick double click reaches the program in one batch: the press starts the grip's
// tracking, the release ends it, and the second click is the grip's again.
TEST_F(KitToolbarTest, ADoubleClickArrivingInOneBatchStillTurnsAFloatingToolbar) {
  HWND floating = Attach(TB_HINTS, 906);
  HWND grip = Grip(floating);
  QWidget* widget = PmTestWidgetOf(grip);
  ASSERT_NE(widget, nullptr);
  QWindow* window = widget->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPointF at(widget->mapTo(widget->window(), QPoint(4, widget->height() / 2)));
  const QPointF global = widget->window()->mapToGlobal(at);
  auto post = [&](QEvent::Type type, Qt::MouseButtons held) {
    QCoreApplication::postEvent(window, new QMouseEvent(type, at, at, global, Qt::LeftButton, held, {}));
  };
  post(QEvent::MouseButtonPress, Qt::LeftButton);
  post(QEvent::MouseButtonRelease, Qt::NoButton);
  post(QEvent::MouseButtonDblClick, Qt::LeftButton);
  post(QEvent::MouseButtonRelease, Qt::NoButton);
  PmTestPumpUntilIdle();
  EXPECT_TRUE(Flags(floating) & TB_VERTICAL);
}
