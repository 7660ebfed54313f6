// The desktop is the primary screen, here an 800 x 600 one (see CMakeLists.txt).
#include <QWidget>
#include "core_fixture.h"

TEST_F(PmCoreTest, DesktopIsTheScreenAndFramesArePlacedFromItsBottom) {
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 800);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 600);
  SWP desk;
  ASSERT_TRUE(WinQueryWindowPos(HWND_DESKTOP, &desk));
  EXPECT_EQ((std::vector<LONG>{desk.x, desk.y, desk.cx, desk.cy}), (std::vector<LONG>{0, 0, 800, 600}));
  ULONG flags = 0x483F & ~FCF_MENU & ~FCF_ICON;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Logger", "", 0, 0, 1, nullptr);
  // The main window's placement: an eighth in, three quarters in size.
  WinSetWindowPos(frame, 0, desk.x + desk.cx / 8, desk.y + desk.cy / 8, desk.cx / 4 * 3, desk.cy / 4 * 3,
                  0x8B);
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{100, 75, 600, 450}));
  EXPECT_EQ(PmTestWidgetOf(frame)->geometry(), QRect(100, 600 - 75 - 450, 600, 450));
  POINTL origin{0, 0};
  WinMapWindowPoints(frame, HWND_DESKTOP, &origin, 1);
  EXPECT_EQ((std::vector<LONG>{origin.x, origin.y}), (std::vector<LONG>{100, 75}));
}
