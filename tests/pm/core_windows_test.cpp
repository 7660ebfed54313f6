// Windows, classes, the queue, subclassing, window words and destruction.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include "pm/internal/bridge.h"
#include "core_fixture.h"

namespace {

// SwallowTimerProc calls this without a check, so it has to hold the result of WinSubclassWindow
// before a message is forwarded.
PFNWP g_previous = nullptr;
int g_swallowed = 0;
// Answers WM_USER + 1 itself with 42 and counts it. Other messages go on to g_previous, so the
// procedure underneath never learns of the swallowed one.
MRESULT EXPENTRY SwallowTimerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 1) {
    ++g_swallowed;
    return MRFROMLONG(42);
  }
  return g_previous(hwnd, msg, mp1, mp2);
}

}  // namespace

TEST_F(PmCoreTest, SendCallsTheProcedureAtOncePostWaitsForTheQueue) {
  HWND top = Child(HWND_DESKTOP, 1, 10, 10, 100, 100, 0);
  ASSERT_NE(top, 0u);
  Log().clear();
  // The post comes first, yet the log must hold just the sent message: the posted one sits in the
  // queue until WinGetMsg fetches it and WinDispatchMsg delivers it. The third field of an Entry
  // is true for a sent message and false for a dispatched one.
  WinPostMsg(top, WM_USER + 5, nullptr, nullptr);
  WinSendMsg(top, WM_USER + 6, nullptr, nullptr);
  EXPECT_EQ(Logged({WM_USER + 5, WM_USER + 6}), (std::vector<Entry>{{top, WM_USER + 6, true}}));
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab_, &q, 0, 0, 0));
  EXPECT_EQ(q.hwnd, top);
  EXPECT_EQ(q.msg, static_cast<ULONG>(WM_USER + 5));
  WinDispatchMsg(hab_, &q);
  EXPECT_EQ(Logged({WM_USER + 5}), (std::vector<Entry>{{top, WM_USER + 5, false}}));
  // WM_QUIT is what makes WinGetMsg return FALSE and so ends a message loop.
  WinPostMsg(0, WM_QUIT, nullptr, nullptr);
  EXPECT_FALSE(WinGetMsg(hab_, &q, 0, 0, 0));
}

TEST_F(PmCoreTest, CreateAndDestroySendTheirMessagesInOrder) {
  HWND top = Child(HWND_DESKTOP, 1, 0, 0, 200, 200);
  HWND a = Child(top, 2, 0, 0, 50, 50);
  HWND b = Child(top, 3, 50, 0, 50, 50);
  // The parent here is the desktop and the owner is top, so this window can go down with top
  // through ownership alone, not as one of its children.
  HWND owned =
      WinCreateWindow(HWND_DESKTOP, "Test.Logger", "", 0, 0, 0, 10, 10, top, HWND_TOP, 4, nullptr, nullptr);
  ASSERT_TRUE(a && b && owned);
  EXPECT_EQ(
      Logged({WM_CREATE}),
      (std::vector<Entry>{
          {top, WM_CREATE, true}, {a, WM_CREATE, true}, {b, WM_CREATE, true}, {owned, WM_CREATE, true}}));
  Log().clear();
  EXPECT_TRUE(WinDestroyWindow(top));
  // The window itself first, then its children topmost first, then the windows it owns.
  EXPECT_EQ(
      Logged({WM_DESTROY}),
      (std::vector<Entry>{
          {top, WM_DESTROY, true}, {b, WM_DESTROY, true}, {a, WM_DESTROY, true}, {owned, WM_DESTROY, true}}));
  for (HWND h : {top, a, b, owned}) EXPECT_FALSE(WinIsWindow(hab_, h));
  // A destroyed handle never resolves again, not even for a new window.
  HWND fresh = Child(HWND_DESKTOP, 1, 0, 0, 10, 10);
  EXPECT_NE(fresh, top);
  // Sending to a dead handle yields a null result and posting to one reports FALSE, so a stale
  // handle is harmless to both calls.
  EXPECT_EQ(WinSendMsg(top, WM_USER, nullptr, nullptr), nullptr);
  EXPECT_FALSE(WinPostMsg(a, WM_USER, nullptr, nullptr));
}

TEST_F(PmCoreTest, SubclassSeesMessagesFirstAndForwardsTheRest) {
  HWND top = Child(HWND_DESKTOP, 1, 0, 0, 100, 100, 0);
  g_previous = WinSubclassWindow(top, SwallowTimerProc);
  EXPECT_EQ(g_previous, &PmCoreTest::LoggerProc);
  Log().clear();
  g_swallowed = 0;
  EXPECT_EQ(LONGFROMMR(WinSendMsg(top, WM_USER + 1, nullptr, nullptr)), 42u);
  WinSendMsg(top, WM_USER + 2, nullptr, nullptr);
  EXPECT_EQ(g_swallowed, 1);
  EXPECT_EQ(Logged({WM_USER + 1, WM_USER + 2}), (std::vector<Entry>{{top, WM_USER + 2, true}}));
}

TEST_F(PmCoreTest, WindowWordsHoldPointersAndStyleAndId) {
  HWND top = Child(HWND_DESKTOP, 77, 0, 0, 100, 100, 0);
  int data = 0;
  EXPECT_TRUE(WinSetWindowPtr(top, 0, &data));
  EXPECT_EQ(WinQueryWindowPtr(top, 0), &data);
  // On a 64-bit build a raw pointer stored at offset 0 would reach into offset 4. Reading the
  // pointer back after this write shows that the two values are kept apart.
  EXPECT_TRUE(WinSetWindowULong(top, 4, 0xdeadbeef));
  EXPECT_EQ(WinQueryWindowULong(top, 4), 0xdeadbeefu);
  EXPECT_EQ(WinQueryWindowPtr(top, 0), &data);  // slots do not overlap
  EXPECT_FALSE(WinSetWindowULong(top, 8, 1));   // beyond the class's 8 bytes
  EXPECT_EQ(WinQueryWindowUShort(top, QWS_ID), 77);
  // The last argument is the mask of bits to change and the one before it their new values: 0x5
  // under 0xF makes the low four bits 5. Clearing under mask 0x1 then leaves 4.
  EXPECT_TRUE(WinSetWindowBits(top, QWL_STYLE, 0x0005, 0x000F));
  EXPECT_EQ(WinQueryWindowULong(top, QWL_STYLE) & 0xF, 0x5u);
  WinSetWindowBits(top, QWL_STYLE, 0x0000, 0x0001);
  EXPECT_EQ(WinQueryWindowULong(top, QWL_STYLE) & 0xF, 0x4u);
}

TEST_F(PmCoreTest, RelationsAndZOrder) {
  HWND top = Child(HWND_DESKTOP, 1, 0, 0, 200, 200);
  HWND a = Child(top, 10, 0, 0, 10, 10);
  HWND b = Child(top, 11, 0, 0, 10, 10);
  HWND c = WinCreateWindow(top, "Test.Logger", "", 0, 0, 0, 10, 10, top, a, 12, nullptr, nullptr);
  // Newest on top, c inserted behind a.
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), b);
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
  EXPECT_EQ(WinQueryWindow(a, QW_NEXT), c);
  EXPECT_EQ(WinQueryWindow(top, QW_BOTTOM), c);
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT), top);
  EXPECT_EQ(WinQueryWindow(a, QW_OWNER), top);
  EXPECT_EQ(WinWindowFromID(top, 11), b);
  WinSetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), c);
  // The order is c, b, a before this call. Placing c behind b gives b, c, a, which the Qt check
  // below relies on.
  WinSetWindowPos(c, b, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT), c);
  EXPECT_TRUE(WinSetOwner(a, b));
  EXPECT_EQ(WinQueryWindow(a, QW_OWNER), b);
  // The Qt stacking follows.
  QWidget* parent = PmTestWidgetOf(top);
  auto kids = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(kids.size(), 3);
  EXPECT_EQ(kids.back(), PmTestWidgetOf(b));  // Qt lists the topmost last
}

TEST_F(PmCoreTest, EventTranslatorsOfOtherFilesSeeThePlainWindowsEvents) {
  HWND top = Child(HWND_DESKTOP, 1, 0, 0, 50, 50);
  // Static, so that the translator, which this test does not remove, refers to nothing on the
  // test's stack. The lambda copies kind for the same reason.
  static HWND seen = 0;
  static int count = 0;
  const auto kind = static_cast<QEvent::Type>(QEvent::User + 7);
  pm::internal::AddEventTranslator([kind](HWND hwnd, QWidget*, QEvent* e) {
    if (e->type() != kind) return false;
    seen = hwnd;
    ++count;
    return true;
  });
  QEvent event(kind);
  QCoreApplication::sendEvent(PmTestWidgetOf(top), &event);
  EXPECT_EQ(seen, top);
  EXPECT_EQ(count, 1);
}
