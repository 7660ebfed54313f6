// Painting in PM coordinates: fills, lines, text and bitmaps land where PM puts them.
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include "core_fixture.h"

namespace {

// The test and PainterProc share state only through these globals: the test sets g_bitmap before
// the window is shown, and the paint handler leaves the text measures and the erase flag for the
// checks after the grab.
HBITMAP g_bitmap = 0;
LONG g_textWidth = 0, g_textHeight = 0, g_baselineExt = 0;
bool g_erased = false;

MRESULT EXPENTRY PainterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_ERASEBACKGROUND:
      g_erased = true;
      return MRFROMLONG(TRUE);  // the frame erases with the window colour
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, 0, nullptr);
      RECTL all;
      WinQueryWindowRect(hwnd, &all);
      // Left and bottom belong to the rectangle, right and top do not: columns 10 to 29 and rows
      // 10 to 19 turn red.
      RECTL box{10, 10, 30, 20};
      WinFillRect(hps, &box, CLR_RED);
      GpiSetColor(hps, CLR_BLUE);
      // GpiLine paints its end point too, so the line stops at xRight - 1: in a client 100 wide it
      // ends on column 99.
      POINTL a{0, 0}, b{all.xRight - 1, 0};
      GpiMove(hps, &a);
      GpiLine(hps, &b);
      // From here on colours are RGB values instead of CLR_ indices, so the red fill and the blue
      // line have to come before it.
      GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, 0);
      RECTL rgb{40, 40, 45, 45};
      WinFillRect(hps, &rgb, 0x00FF00);
      POINTL at{60, 5};
      WinDrawBitmap(hps, g_bitmap, nullptr, &at, 0, 0, DBM_IMAGEATTRS);
      POINTL box5[TXTBOX_COUNT];
      GpiQueryTextBox(hps, 4, "Wide", TXTBOX_COUNT, box5);
      // Differences between corners give the extent wherever the box lies relative to the
      // baseline.
      g_textWidth = box5[TXTBOX_TOPRIGHT].x - box5[TXTBOX_TOPLEFT].x;
      g_textHeight = box5[TXTBOX_TOPLEFT].y - box5[TXTBOX_BOTTOMLEFT].y;
      FONTMETRICS fm{};
      GpiQueryFontMetrics(hps, sizeof fm, &fm);
      g_baselineExt = fm.lMaxBaselineExt;
      WinEndPaint(hps);
      return nullptr;
    }
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

TEST_F(PmCoreTest, PaintingUsesPmCoordinatesWithYUpward) {
  WinRegisterClass(hab_, "Test.Painter", PainterProc, 0, 0);
  QPixmap green(8, 4);
  green.fill(Qt::green);
  g_bitmap = GpiLoadBitmap(0, 0, 0, 0, 0);  // no such resource
  EXPECT_EQ(g_bitmap, 0u);
  PmImageDef def;
  // Placed at (60, 5), an 8 x 4 bitmap covers columns 60 to 67 and rows 5 to 8, so (67, 8) is dark
  // blue and (67, 9) is not.
  QImage img(8, 4, QImage::Format_ARGB32);
  img.fill(QColor(0, 0, 128));
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  def.data.assign(png.begin(), png.end());
  PmAddBitmapResource(0, 5, def);
  // Has to be loaded before the frame is shown, because PainterProc draws whatever g_bitmap holds.
  g_bitmap = GpiLoadBitmap(0, 0, 5, 0, 0);
  ASSERT_NE(g_bitmap, 0u);

  ULONG flags = FCF_BORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Painter", "", 0, 0, 1, &client);
  // The border takes one pixel on each side, which leaves a client of 100 x 50.
  WinSetWindowPos(frame, 0, 0, 0, 102, 52, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  std::string path = PmTestScreenshotPath("pm_core_paint.png");
  ASSERT_TRUE(PmTestGrabPng(client, path));
  QImage shot(QString::fromStdString(path));
  ASSERT_EQ(shot.size(), QSize(100, 50));
  // QImage counts rows from the top: PM row 0 is image row 49, PM row 10 is image row 39.
  auto at = [&](int x, int pmY) { return shot.pixelColor(x, 49 - pmY); };
  EXPECT_EQ(at(10, 10), QColor(255, 0, 0));  // inclusive at the left and bottom
  EXPECT_EQ(at(29, 19), QColor(255, 0, 0));
  EXPECT_NE(at(30, 19), QColor(255, 0, 0));  // exclusive at the right and top
  EXPECT_NE(at(29, 20), QColor(255, 0, 0));
  EXPECT_EQ(at(0, 0), QColor(0, 0, 255));  // the line along the bottom row
  EXPECT_EQ(at(99, 0), QColor(0, 0, 255));
  EXPECT_EQ(at(42, 42), QColor(0, 255, 0));  // RGB after the colour table switch
  EXPECT_EQ(at(60, 5), QColor(0, 0, 128));   // the bitmap's lower left at the point
  EXPECT_EQ(at(67, 8), QColor(0, 0, 128));
  EXPECT_NE(at(67, 9), QColor(0, 0, 128));
  EXPECT_TRUE(g_erased);
  EXPECT_GT(g_textWidth, 0);
  EXPECT_GT(g_textHeight, 0);
  EXPECT_GE(g_baselineExt, g_textHeight);
  GpiDeleteBitmap(g_bitmap);
  PmClearResources();
}

TEST_F(PmCoreTest, DrawTextAlignsAndQueriesItsExtent) {
  HWND top = Child(HWND_DESKTOP, 1, 0, 0, 200, 40);
  HPS hps = WinGetPS(top);
  RECTL r{0, 0, 200, 40};
  // DT_QUERYEXTENT draws nothing and writes the text's rectangle back into r; a length of -1 reads
  // up to the terminating zero.
  WinDrawText(hps, -1, "Hello", &r, 0, 0, DT_QUERYEXTENT | DT_CENTER | DT_VCENTER);
  LONG width = r.xRight - r.xLeft;
  EXPECT_GT(width, 0);
  // One pixel of slack, since an odd remainder cannot be halved evenly.
  EXPECT_NEAR(r.xLeft, (200 - width) / 2, 1);
  EXPECT_NEAR(r.yBottom, (40 - (r.yTop - r.yBottom)) / 2, 1);
  RECTL right{0, 0, 200, 40};
  WinDrawText(hps, 5, "Hello there", &right, 0, 0, DT_QUERYEXTENT | DT_RIGHT | DT_TOP);
  EXPECT_EQ(right.xRight, 200);
  EXPECT_EQ(right.yTop, 40);
  EXPECT_NEAR(right.xRight - right.xLeft, width, 1);  // only the first five characters
  EXPECT_TRUE(WinReleasePS(hps));
}
