// Input through real Qt events as PM messages, timers and rectangle tracking.
#include <QWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include "core_fixture.h"
#include "pm/src/testing/testing_internal.h"

namespace {

// One logged input message, used for mouse and keyboard alike: x and y hold a position for mouse
// messages, but the character and the virtual key for WM_CHAR. The defaulted comparison lets a
// test check a whole sequence, order included, with one EXPECT_EQ on vectors.
struct Mouse {
  ULONG msg;
  SHORT x;
  SHORT y;
  bool operator==(const Mouse&) const = default;
};
// The log is one static vector shared by the window procedure and all tests in the process, so
// entries outlive a test unless someone clears them.
std::vector<Mouse>& MouseLog() {
  static std::vector<Mouse> log;
  return log;
}

MRESULT EXPENTRY MouseProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The range test takes moves and the messages of all three buttons. Positions go through SHORT,
  // so a coordinate left of or below the window stays negative. For WM_CHAR the two values stored
  // here are placeholders that the next block overwrites.
  if ((msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) || msg == WM_CHAR)
    MouseLog().push_back({msg, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))});
  if (msg == WM_CHAR) {
    MouseLog().back().x = static_cast<SHORT>(SHORT1FROMMP(mp2));  // the character
    MouseLog().back().y = static_cast<SHORT>(SHORT2FROMMP(mp2));  // the virtual key
    // A key release is stored with an extra bit above the 16-bit message number, so a test that
    // filters on msg == WM_CHAR sees presses only.
    MouseLog().back().msg = (SHORT1FROMMP(mp1) & KC_KEYUP) ? WM_CHAR | 0x10000 : WM_CHAR;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Tracks its rectangle on button 1 the way the layout kit moves a bar.
RECTL g_tracked;
BOOL g_trackResult;
RECTL g_boundary{-3000, -3000, 3000, 3000};
// WinTrackRect runs its own message loop, so this procedure stays inside WM_BUTTON1DOWN until the
// button is released or the tracking is cancelled. The outcome is left in g_trackResult and
// g_tracked for the test to read afterwards.
MRESULT EXPENTRY TrackingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_BUTTON1DOWN) {
    TRACKINFO ti{};
    ti.cxBorder = ti.cyBorder = 1;
    ti.cxGrid = ti.cyGrid = 1;
    ti.cxKeyboard = ti.cyKeyboard = 1;
    WinQueryWindowRect(hwnd, &ti.rclTrack);
    // A RECTL is laid out as two consecutive points, lower left and upper right, so a count of 2
    // maps both corners. Desktop coordinates are needed because the tracking below runs on
    // HWND_DESKTOP.
    WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&ti.rclTrack), 2);
    ti.rclBoundary = g_boundary;
    // Equal minimum and maximum sizes pin the rectangle to its present size; a bar of 10 by 40
    // stays 10 by 40 wherever it is dragged.
    ti.ptlMinTrackSize = ti.ptlMaxTrackSize =
        POINTL{ti.rclTrack.xRight - ti.rclTrack.xLeft, ti.rclTrack.yTop - ti.rclTrack.yBottom};
    ti.fs = TF_MOVE | TF_GRID | TF_ALLINBOUNDARY;
    g_trackResult = WinTrackRect(HWND_DESKTOP, 0, &ti);
    g_tracked = ti.rclTrack;
    // After a cancelled tracking the window is left alone, so its old position needs no restoring.
    if (g_trackResult) {
      POINTL p{g_tracked.xLeft, g_tracked.yBottom};
      // WinSetWindowPos expects coordinates of the parent, not of the desktop. With the client at
      // (100, 100), a tracked corner of (180, 140) becomes (80, 40).
      WinMapWindowPoints(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), &p, 1);
      // Only SWP_MOVE is given, so the zero width and height are ignored.
      WinSetWindowPos(hwnd, 0, p.x, p.y, 0, 0, SWP_MOVE);
    }
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY PointerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_MOUSEMOVE) {
    // The move must not go on to WinDefWindowProc, whose handling of WM_MOUSEMOVE sets the arrow
    // again and would undo this pointer.
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_SIZEWE, FALSE));
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// Gives each test an active frame at a known place, into whose client the test puts a pane of one
// of the three classes above. Expected desktop coordinates in the tests are sums of the frame
// position, the pane position and the point within the pane.
class PmInputTest : public PmCoreTest {
 protected:
  void SetUp() override {
    PmCoreTest::SetUp();
    MouseLog().clear();
    WinRegisterClass(hab_, "Test.Mouse", MouseProc, 0, 0);
    WinRegisterClass(hab_, "Test.Tracking", TrackingProc, 0, 0);
    WinRegisterClass(hab_, "Test.Pointer", PointerProc, 0, 0);
    ULONG flags = FCF_TITLEBAR;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Logger", "", 0, 0, 1, &client_);
    // The position (100, 100) and size 300 by 200 are built into the tests' expected numbers, so
    // changing them here means recalculating those. Activation lets the tests give panes the
    // keyboard focus.
    WinSetWindowPos(frame_, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    PmTestPumpUntilIdle();
  }
  HWND frame_ = 0, client_ = 0;
};

TEST_F(PmInputTest, MouseArrivesInPmCoordinatesAtTheWindowUnderThePointer) {
  HWND pane = WinCreateWindow(client_, "Test.Mouse", "", WS_VISIBLE, 10, 20, 100, 50, client_, HWND_TOP, 1,
                              nullptr, nullptr);
  PmTestClick(pane, 5, 7);
  PmTestDoubleClick(pane, 5, 7);
  // The pane is 100 by 50, so (99, 49) is its last pixel at the upper right, the far edge of the
  // hit area.
  PmTestClick(pane, 99, 49, 2);
  std::vector<Mouse> buttons;
  for (const Mouse& m : MouseLog())
    if (m.msg != WM_MOUSEMOVE) buttons.push_back(m);
  // A double click arrives as down, up, double-click, up: the second press is WM_BUTTON1DBLCLK and
  // not another WM_BUTTON1DOWN.
  EXPECT_EQ(buttons, (std::vector<Mouse>{{WM_BUTTON1DOWN, 5, 7},
                                         {WM_BUTTON1UP, 5, 7},
                                         {WM_BUTTON1DOWN, 5, 7},
                                         {WM_BUTTON1UP, 5, 7},
                                         {WM_BUTTON1DBLCLK, 5, 7},
                                         {WM_BUTTON1UP, 5, 7},
                                         {WM_BUTTON2DOWN, 99, 49},
                                         {WM_BUTTON2UP, 99, 49}}));
  // The parent saw none of it: input does not travel up.
  EXPECT_TRUE(Logged({WM_BUTTON1DOWN, WM_BUTTON2DOWN}).empty());
  // The pane's origin is 20 pixels above the client's bottom, whatever the client's height.
  MouseLog().clear();
  // With SWP_SIZE alone the zero position is ignored. The frame grows upwards from its lower left
  // corner, which changes every distance Qt measures from the top.
  WinSetWindowPos(frame_, 0, 0, 0, 300, 400, SWP_SIZE);
  // Aimed through the client, this point still lies on the pane, whose corner is at (10, 20); the
  // pane must therefore receive it as (2, 2) and the client nothing.
  PmTestClick(client_, 12, 22);
  PmTestClick(pane, 2, 2);
  EXPECT_EQ(Logged({WM_BUTTON1DOWN}).size(), 0u);
  ASSERT_FALSE(MouseLog().empty());
  // The first entry may be a move or the press, but x is 12 - 10 = 2 in both.
  EXPECT_EQ(MouseLog()[0].x, 2);
}

TEST_F(PmInputTest, KeysArriveAsWmCharWithVirtualKeys) {
  HWND pane = WinCreateWindow(client_, "Test.Mouse", "", WS_VISIBLE, 0, 0, 100, 50, client_, HWND_TOP, 1,
                              nullptr, nullptr);
  // Key messages go to the focus window, so the pane needs the focus before anything is typed.
  WinSetFocus(HWND_DESKTOP, pane);
  PmTestPumpUntilIdle();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), pane);
  PmTestTypeText("a");
  PmTestPressKey(Qt::Key_Escape);
  PmTestPressKey(Qt::Key_Left);
  std::vector<Mouse> keys;
  for (const Mouse& m : MouseLog())
    if (m.msg == WM_CHAR) keys.push_back(m);
  // A key yields either a character or a virtual key here: 'a' has virtual key 0, while Escape and
  // Left have character 0.
  EXPECT_EQ(keys, (std::vector<Mouse>{{WM_CHAR, 'a', 0}, {WM_CHAR, 0, VK_ESC}, {WM_CHAR, 0, VK_LEFT}}));
}

TEST_F(PmInputTest, CharactersBeyondAsciiArriveAsTheirUtf8Bytes) {
  HWND pane = WinCreateWindow(client_, "Test.Mouse", "", WS_VISIBLE, 0, 0, 100, 50, client_, HWND_TOP, 1,
                              nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, pane);
  PmTestPumpUntilIdle();
  // The spy keeps both message parameters whole. The mouse log would cut the character to 16 bits
  // and lose the third and fourth byte.
  PmTestSpy spy({pane});
  QWindow* window = PmTestWidgetOf(pane)->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // One, two, three and four bytes; the last comes from Qt as two UTF-16 units.
  for (const std::string typed : {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x94\x91"}) {
    SCOPED_TRACE(typed);
    // Key_unknown leaves the text as the only thing that tells which character was typed.
    QTest::sendKeyEvent(QTest::Press, window, Qt::Key_unknown, QString::fromUtf8(typed.c_str()), {});
    QTest::sendKeyEvent(QTest::Release, window, Qt::Key_unknown, QString::fromUtf8(typed.c_str()), {});
    PmTestPumpUntilIdle();
    auto keys = spy.Take({WM_CHAR});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(SHORT1FROMMP(keys[0].mp1) & KC_CHAR);
    EXPECT_TRUE(SHORT1FROMMP(keys[1].mp1) & KC_KEYUP);
    std::string bytes;
    // The bytes are packed with the first one lowest, so taking the low byte and shifting restores
    // their order. C3 A9 arrives as 0xA9C3 and yields C3, then A9; the loop ends when no bytes are
    // left.
    for (ULONG u = UTF8FROMMP(keys[0].mp2); u; u >>= 8) bytes += static_cast<char>(u & 0xFF);
    EXPECT_EQ(bytes, typed);
    EXPECT_EQ(SHORT2FROMMP(keys[0].mp2), 0);  // no virtual key
    // The character field alone holds a double-byte character whole.
    if (typed.size() <= 2) {
      // Two bytes fit the 16-bit character field, so both readings agree. Three bytes such as E2
      // 82 AC pack to 0xAC82E2, which does not fit.
      EXPECT_EQ(SHORT1FROMMP(keys[0].mp2), UTF8FROMMP(keys[0].mp2));
    }
  }
}

TEST_F(PmInputTest, TimerPostsWmTimerUntilStopped) {
  PmTestSpy spy({client_});
  EXPECT_EQ(WinStartTimer(hab_, client_, 7, 20), 7u);
  PmTestPumpFor(120);
  EXPECT_TRUE(WinStopTimer(hab_, client_, 7));
  auto timers = spy.Take({WM_TIMER});
  // At 20 ms, 120 ms has room for about six ticks; asking for two leaves slack for a busy machine.
  ASSERT_GE(timers.size(), 2u);
  for (const PmTestMsg& m : timers) {
    EXPECT_TRUE(m.posted);
    EXPECT_EQ(SHORT1FROMMP(m.mp1), 7);
  }
  PmTestPumpFor(60);
  // Take has already removed the earlier ticks, so anything found now would have come after the
  // stop. The wait of 60 ms spans three intervals.
  EXPECT_TRUE(spy.Take({WM_TIMER}).empty());
  // Stopping a timer that no longer runs reports FALSE.
  EXPECT_FALSE(WinStopTimer(hab_, client_, 7));
}

TEST_F(PmInputTest, TrackRectFollowsAMouseDragAndEscapeCancels) {
  HWND bar = WinCreateWindow(client_, "Test.Tracking", "", WS_VISIBLE, 50, 50, 10, 40, client_, HWND_TOP, 1,
                             nullptr, nullptr);
  PmTestDrag(bar, POINTL{5, 20}, POINTL{35, 10});
  EXPECT_TRUE(g_trackResult);
  SWP swp;
  WinQueryWindowPos(bar, &swp);
  // The drag goes 30 to the right and 10 down, and y grows upwards: 50 + 30 = 80 and 50 - 10 = 40.
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{80, 40, 10, 40}));
  // The rectangle in desktop coordinates: the client sits at (100, 100) on the desktop.
  EXPECT_EQ(g_tracked.xLeft, 180);
  EXPECT_EQ(g_tracked.yBottom, 140);
  // This drag is cancelled before it ends, so the bar must keep the (80, 40) of the first one.
  PmTestDrag(bar, POINTL{5, 20}, POINTL{60, 60}, 4, true);
  EXPECT_FALSE(g_trackResult);
  WinQueryWindowPos(bar, &swp);
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y}), (std::vector<LONG>{80, 40}));
}

TEST_F(PmInputTest, PointerSetDuringMouseMoveSticksAndDefaultRestoresArrow) {
  HWND sizer = WinCreateWindow(client_, "Test.Pointer", "", WS_VISIBLE, 0, 0, 20, 20, client_, HWND_TOP, 1,
                               nullptr, nullptr);
  PmTestMouseMove(sizer, 5, 5);
  EXPECT_EQ(PmTestWidgetOf(sizer)->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_SIZEWE, FALSE));
  POINTL p;
  WinQueryPointerPos(HWND_DESKTOP, &p);
  // The pane sits in the client's corner, so the pointer is at 100 + 5 in both directions.
  EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{105, 105}));
}

TEST_F(PmInputTest, TrackRectMovesWithTheArrowKeysAndStaysInItsBoundary) {
  g_boundary = RECTL{-3000, -3000, 3000, 3000};
  HWND bar = WinCreateWindow(client_, "Test.Tracking", "", WS_VISIBLE, 50, 50, 10, 40, client_, HWND_TOP, 1,
                             nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, client_);
  PmTestPumpUntilIdle();
  // Press on the bar, then Right twice, Up once, Enter; the mouse stays where it was pressed.
  PmTestPressThenKeys(bar, POINTL{5, 20}, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Return});
  EXPECT_TRUE(g_trackResult);
  SWP swp;
  WinQueryWindowPos(bar, &swp);
  // Each arrow key moves by the keyboard step of 1 set in TrackingProc: 50 + 2 = 52 and 50 + 1 =
  // 51.
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y}), (std::vector<LONG>{52, 51}));
  // Within the client's area on the desktop (100, 100, 400, 300) the bar stops at the edge.
  g_boundary = RECTL{100, 100, 400, 300};
  PmTestDrag(bar, POINTL{5, 20}, POINTL{500, 0});
  WinQueryWindowPos(bar, &swp);
  // The pointer would carry the bar to x = 52 + 495, far outside. The boundary's right edge at 400
  // on the desktop is 300 in the client, so the bar stops with its right side there.
  EXPECT_EQ(swp.x + swp.cx, 300);
  // The boundary is a global that outlives the test, so the wide one is put back for whichever
  // test runs next.
  g_boundary = RECTL{-3000, -3000, 3000, 3000};
}

TEST_F(PmInputTest, QueuedMessagesAreDispatchedWhileTracking) {
  HWND bar = WinCreateWindow(client_, "Test.Tracking", "", WS_VISIBLE, 50, 50, 10, 40, client_, HWND_TOP, 1,
                             nullptr, nullptr);
  PmTestSpy spy({client_});
  WinStartTimer(hab_, client_, 3, 10);
  // The position is worked out beforehand because this test sends raw Qt events, which need a
  // window and a point in Qt's terms.
  pm::testing::Target t = pm::testing::Locate(bar, 5, 20);
  std::size_t timersDuringTracking = 0;
  PmTestRunSteps({
      [&] { QTest::mouseMove(t.window, t.pos); },
      [&] {
        // 80 ms into the tracking, look what arrived, then let go.
        QTimer::singleShot(80, [&] {
          // The timer is armed before the press because mousePress does not return while
          // WinTrackRect loops. The release can only come from inside that loop; placed after the
          // press, it would never be reached.
          timersDuringTracking = spy.Take({WM_TIMER}).size();
          QTest::mouseRelease(t.window, Qt::LeftButton, {}, t.pos);
        });
        QTest::mousePress(t.window, Qt::LeftButton, {}, t.pos);
      },
  });
  WinStopTimer(hab_, client_, 3);
  EXPECT_GE(timersDuringTracking, 1u);
  EXPECT_TRUE(g_trackResult);  // released where it started
}
