// Brings the window layer and the kit up and down around each test, with the demo's
// bitmaps and hints, a pane class that logs what it receives, and the mouse input that
// testing.h has no single call for.
#pragma once
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>
#include "kit/kit.h"
#include "kit_demo.h"
#include "pm/testing.h"

class KitTest : public ::testing::Test {
 public:
  // A client procedure of the program's kind: commands are noted, the rest goes on.
  static MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) {
      Commands().push_back(SHORT1FROMMP(mp1));
      return nullptr;
    }
    return CallPreviousProc(hwnd, msg, mp1, mp2);
  }
  static std::vector<USHORT>& Commands() {
    static std::vector<USHORT> commands;
    return commands;
  }

 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, 0u);
    AddKitDemoResources();
    RegisterKitClasses(hab_);
    ASSERT_TRUE(WinRegisterClass(hab_, "Kit.Pane", PaneProc, CS_SIZEREDRAW, 8));
    Commands().clear();
  }
  void TearDown() override {
    PmTestPumpUntilIdle();
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    PmClearResources();
  }

 public:
  static MRESULT EXPENTRY PaneProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  static SWP Pos(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
  }
  // x, y, cx, cy of a window, for comparing with a table.
  static std::vector<LONG> Box(HWND hwnd) {
    SWP s = Pos(hwnd);
    return {s.x, s.y, s.cx, s.cy};
  }
  static RECTL DesktopRect(HWND hwnd) {
    SWP s = Pos(hwnd);
    RECTL r{0, 0, s.cx, s.cy};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
    return r;
  }

  // A top-level cell placed and activated the way the program shows its main window.
  static HWND ShowCell(const CellDef& def, LONG x, LONG y, LONG cx, LONG cy) {
    HWND frame = CreateCell(0, HWND_DESKTOP, &def);
    if (frame) WinSetWindowPos(frame, 0, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    PmTestPumpUntilIdle();
    return frame;
  }

  // Drags a toolbar by its grip so that the rectangle that moves with the pointer (the
  // toolbar's natural size, at its buttons' end when it is docked as a column) lands with
  // its lower left corner at (x, y) on the desktop. Returns where the pointer was let go.
  static POINTL DragToolbarTo(HWND toolbar, LONG x, LONG y) {
    SIZEL n{};
    QueryToolbarSize(&n, toolbar);
    ULONG flags = LONGFROMMR(WinSendMsg(toolbar, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr));
    RECTL now = DesktopRect(toolbar);
    LONG y0 = (flags & TB_EDGEMASK) && (flags & TB_VERTICAL) ? now.yTop - n.cy : now.yBottom;
    HWND grip = WinWindowFromID(toolbar, FID_CLIENT);
    POINTL from{2, Pos(grip).cy / 2};
    POINTL release = OnDesktop(grip, from.x + x - now.xLeft, from.y + y - y0);
    PmTestDrag(grip, from, POINTL{from.x + x - now.xLeft, from.y + y - y0});
    return release;
  }
  static POINTL OnDesktop(HWND hwnd, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
  }

  // A double click on a window whose first press opens a modal loop (the grip's
  // tracking): the first click comes from inside that loop, as a person's would; the
  // double click that follows goes to the widget as the window system delivers it.
  static void DoubleClickThroughTracking(HWND hwnd, LONG x, LONG y) {
    QWidget* widget = PmTestWidgetOf(hwnd);
    ASSERT_NE(widget, nullptr);
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QPoint local(x, widget->height() - 1 - y);
    QPoint at = widget->mapTo(widget->window(), local);
    PmTestRunSteps({[=] { QTest::mouseMove(window, at); },
                    [=] { QTest::mousePress(window, Qt::LeftButton, {}, at); },
                    [=] { QTest::mouseRelease(window, Qt::LeftButton, {}, at); }});
    QPointF global = widget->mapToGlobal(QPointF(local));
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(local), global, Qt::LeftButton, Qt::LeftButton,
                      {});
    QCoreApplication::sendEvent(widget, &twice);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &up);
    PmTestPumpUntilIdle();
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
};
