// The demo runs in-process; a person chooses its menus, and its screenshot goes to the build tree.
#include <QImage>
#include <QWidget>
#include "core_fixture.h"
#include "demo.h"

TEST(PmDemo, RunsShowsItsWindowAndEndsFromTheMenu) {
  std::string shot = PmTestScreenshotPath("pm_demo.png");
  HWND frame = 0;
  int rc = PmTestRunMain(PmDemoMain, [&] {
    frame = WinQueryActiveWindow(HWND_DESKTOP);
    ASSERT_NE(frame, 0u);
    char title[64];
    WinQueryWindowText(frame, sizeof title, title);
    EXPECT_STREQ(title, "Window layer demo");
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    // Three quarters of the desktop, centred.
    EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 4 * 3);
    PmTestPumpFor(350);                             // the timer turns the hand
    EXPECT_TRUE(PmTestChooseMenuItem(frame, 201));  // View, Red
    PmTestAnswerNextMessageBox(MBID_OK);
    PmTestClearMessageBoxes();
    PmTestAnswerNextMessageBox(MBID_OK);
    EXPECT_TRUE(PmTestChooseMenuItem(frame, 301));  // Help, About
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_EQ(PmTestMessageBoxes()[0].title, "About");
    ASSERT_TRUE(PmTestGrabPng(frame, shot));
    EXPECT_TRUE(PmTestChooseMenuItem(frame, 101));  // File, Exit
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(WinIsWindow(0, frame));
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  // The hand is drawn in red somewhere in the client.
  bool red = false;
  for (int y = 0; y < image.height() && !red; ++y)
    for (int x = 0; x < image.width() && !red; ++x) red = image.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(red);
}
