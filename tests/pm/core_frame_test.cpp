// Frames: frame controls, the layout protocol, a subclass extending it, command routing.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <iterator>
#include "core_fixture.h"

namespace {

// Creates standard frames and compares what the window calls report with the Qt widgets beneath:
// layout, borders, command routing, parents, stacking, icons and fonts. The fixture adds a menu
// under resource id 300 once the window layer is up, and clears the resources after the layer is
// down. AddingFrameProc extends a frame's layout by one window and depends on two globals,
// g_frameProc and g_extra, which a test sets before it triggers a layout. Window positions count y
// from the bottom and Qt geometry from the top, so comparisons between them convert with the
// screen height.
PFNWP g_frameProc = nullptr;
HWND g_extra = 0;  // a window the subclass adds to the layout, along the left edge

// The two answers belong together: the count tells the frame how many SWP entries to provide, and
// WM_FORMATFRAME then writes one more than the previous procedure did. Without the + 1 in the
// count, swp[n] would lie beyond what was asked for.
MRESULT EXPENTRY AddingFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYFRAMECTLCOUNT: return MRFROMLONG(LONGFROMMR(g_frameProc(hwnd, msg, mp1, mp2)) + 1);
    case WM_FORMATFRAME: {
      LONG n = LONGFROMMR(g_frameProc(hwnd, msg, mp1, mp2));
      auto* swp = static_cast<PSWP>(mp1);
      SWP& client = swp[n - 1];
      // The added window takes the client's left edge and full height, so this entry must be
      // filled before the client is moved. A client at x 1 and 198 wide gives the new window x 1
      // and width 30, and is itself left with x 31 and width 168.
      swp[n] =
          SWP{SWP_SIZE | SWP_MOVE | SWP_SHOW, client.cy, 30, client.y, client.x, HWND_TOP, g_extra, 0, 0};
      client.x += 30;
      client.cx -= 30;
      // The frame must be told of the extra entry too, or the added window would not be
      // positioned.
      return MRFROMLONG(n + 1);
    }
  }
  return g_frameProc(hwnd, msg, mp1, mp2);
}

SWP PosOf(HWND hwnd) {
  // Zeroed first, so a failed query gives zeros rather than leftovers from the stack.
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return swp;
}

}  // namespace

class PmFrameTest : public PmCoreTest {
 protected:
  void SetUp() override {
    PmCoreTest::SetUp();
    PmAddMenuResource(0, 300, {{"~File", 10, MIS_TEXT, 0, {{"E~xit", 11, MIS_TEXT, 0, {}}}}});
  }
  void TearDown() override {
    PmCoreTest::TearDown();
    PmClearResources();
  }
};

TEST_F(PmFrameTest, MainWindowFlagsGiveMenuAndClientAndNoTitleBarChild) {
  // The literal is checked against the named flags, and 0x8B likewise below, which pins the
  // numeric values of the constants.
  ULONG flags = 0x483F;
  EXPECT_EQ(flags, FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON |
                       FCF_TASKLIST | FCF_ICON);
  EXPECT_EQ(SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE, 0x8B);
  HWND client = 0;
  // The 300 is the resource id under which FCF_MENU finds the fixture's menu. The frame has no
  // WS_VISIBLE; the 0x8B further down includes SWP_SHOW and brings it up.
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Logger", "Title", 0, 0, 300, &client);
  ASSERT_NE(frame, 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  HWND menu = WinWindowFromID(frame, FID_MENU);
  EXPECT_NE(menu, 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_TITLEBAR), 0u);  // the window manager's
  EXPECT_TRUE(WinSetWindowPos(frame, 0, 100, 75, 600, 450, 0x8B));
  PmTestPumpUntilIdle();
  SWP c = PosOf(client), m = PosOf(menu);
  LONG menuHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  EXPECT_EQ(m.cy, menuHeight);
  EXPECT_EQ(m.y + m.cy, 450);  // the menu bar at the top
  EXPECT_EQ(m.cx, 600);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.cx, 600);
  EXPECT_EQ(c.cy, 450 - menuHeight);
  QWidget* w = PmTestWidgetOf(frame);
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Title"));
  // PM y counts from the bottom of the screen.
  EXPECT_EQ(w->geometry(), QRect(100, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 75 - 450, 600, 450));
}

TEST_F(PmFrameTest, SubclassAddsAWindowToTheLayoutOnEverySizeAndOnUpdateFrame) {
  ULONG flags = FCF_BORDER | FCF_NOBYTEALIGN;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Logger", "", 0, 0, 1, &client);
  ASSERT_NE(frame, 0u);
  // Made with no size and not visible: its place and SWP_SHOW both have to come from the layout.
  // It must exist before the subclass is installed, as the subclass passes its handle on.
  g_extra = Child(frame, 500, 0, 0, 0, 0, 0);
  g_frameProc = WinSubclassWindow(frame, AddingFrameProc);
  // Creating the frame may already have logged a WM_SIZE; exactly one is expected from the resize
  // that follows.
  Log().clear();
  WinSetWindowPos(frame, 0, 10, 10, 200, 100, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  // The border is 1 pixel: the client shares the inside with the added window.
  SWP e = PosOf(g_extra), c = PosOf(client);
  EXPECT_EQ((std::vector<LONG>{e.x, e.y, e.cx, e.cy}), (std::vector<LONG>{1, 1, 30, 98}));
  EXPECT_EQ((std::vector<LONG>{c.x, c.y, c.cx, c.cy}), (std::vector<LONG>{31, 1, 168, 98}));
  EXPECT_TRUE(WinIsWindowVisible(g_extra));
  // WM_SIZE reaches the client when the layout changes its size.
  auto sizes = Logged({WM_SIZE});
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), Entry{client, WM_SIZE, true}), 1);
  // Shrinking the added window's share by hand is undone by WM_UPDATEFRAME.
  WinSetWindowPos(g_extra, 0, 0, 0, 5, 5, SWP_SIZE);
  WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
  EXPECT_EQ(PosOf(g_extra).cx, 30);
  // WM_QUERYBORDERSIZE answers the border.
  POINTL b{};
  // The answer is written through the pointer to b, which works because the message is sent and
  // handled before b is read.
  WinSendMsg(frame, WM_QUERYBORDERSIZE, MPFROMP(&b), nullptr);
  EXPECT_EQ((std::vector<LONG>{b.x, b.y}), (std::vector<LONG>{1, 1}));
  // A dialog border instead, after the style changes.
  WinSetWindowBits(frame, QWL_STYLE, FS_DLGBORDER, FS_BORDER | FS_DLGBORDER);
  // The mask in the call above covers both border bits, so FS_BORDER goes off as FS_DLGBORDER
  // comes on. This message then has the layout worked out again with the new border.
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_SIZEBORDER), nullptr);
  EXPECT_EQ(PosOf(g_extra).x, WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME));
  // A frame without a title bar is a frameless tool window we draw the border of.
  EXPECT_TRUE(PmTestWidgetOf(frame)->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(PmFrameTest, CommandsAndCloseReachTheClient) {
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, &client);
  ASSERT_NE(frame, 0u);
  Log().clear();
  // Posted to the frame, yet logged at the client as sent: the frame passes the command on with a
  // direct call instead of queueing it again.
  WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(264), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  PmTestPumpUntilIdle();
  EXPECT_EQ(Logged({WM_COMMAND}), (std::vector<Entry>{{client, WM_COMMAND, true}}));
  // Closing the top-level window (the window manager's close button) asks the client.
  PmTestWidgetOf(frame)->close();
  // The client's WM_CLOSE is posted, so it arrives only when the queue is pumped.
  PmTestPumpUntilIdle();
  EXPECT_EQ(Logged({WM_CLOSE}), (std::vector<Entry>{{client, WM_CLOSE, false}}));
  EXPECT_TRUE(WinIsWindow(hab_, frame));  // the program decides what closing means
  // The logger passed WM_CLOSE to WinDefWindowProc, which posts WM_QUIT.
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab_, &q, 0, 0, 0));
}

TEST_F(PmFrameTest, AFrameWithoutSystemMenuIgnoresTheWindowManagersClose) {
  ULONG flags = FCF_DLGBORDER | FCF_NOBYTEALIGN;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, &client);
  WinSetWindowPos(frame, 0, 10, 10, 40, 20, SWP_SIZE | SWP_MOVE);
  Log().clear();
  PmTestWidgetOf(frame)->close();
  PmTestPumpUntilIdle();
  EXPECT_TRUE(Logged({WM_CLOSE}).empty());
  QMSG q;
  // A WM_CLOSE that got through would have made the logger's default procedure post WM_QUIT. The
  // peek looks for just that message and leaves the queue as it is.
  EXPECT_FALSE(WinPeekMsg(hab_, &q, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_TRUE(PmTestWidgetOf(frame)->isVisible());
}

TEST_F(PmFrameTest, SetParentMovesAFrameBetweenDesktopAndAnotherFrame) {
  ULONG flags = FCF_TITLEBAR;
  HWND home = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, nullptr);
  WinSetWindowPos(home, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE);
  ULONG tbFlags = FCF_DLGBORDER | FCF_NOBYTEALIGN;
  HWND tool = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &tbFlags, "Test.Logger", "", 0, 0, 7, nullptr);
  WinSetWindowPos(tool, 0, 150, 150, 40, 20, SWP_SIZE | SWP_MOVE);
  EXPECT_TRUE(PmTestWidgetOf(tool)->isWindow());
  ASSERT_TRUE(WinSetParent(tool, home, TRUE));
  EXPECT_EQ(WinQueryWindow(tool, QW_PARENT), home);
  EXPECT_FALSE(PmTestWidgetOf(tool)->isWindow());
  EXPECT_EQ(PmTestWidgetOf(tool)->parentWidget(), PmTestWidgetOf(home));
  // The position now counts from the new parent: 5, 6 inside a frame at 100, 100 maps to 105, 106
  // on the desktop.
  WinSetWindowPos(tool, 0, 5, 6, 0, 0, SWP_MOVE);
  POINTL p{0, 0};
  WinMapWindowPoints(tool, HWND_DESKTOP, &p, 1);
  EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{105, 106}));
  ASSERT_TRUE(WinSetParent(tool, HWND_DESKTOP, TRUE));
  EXPECT_TRUE(PmTestWidgetOf(tool)->isWindow());
  EXPECT_TRUE(PmTestWidgetOf(tool)->isVisible());
  EXPECT_EQ(WinQueryWindow(tool, QW_PARENT), HWND_DESKTOP);
  // A window never becomes a child of its own child.
  HWND inner = Child(home, 3, 0, 0, 5, 5);
  EXPECT_FALSE(WinSetParent(home, inner, TRUE));
}

TEST_F(PmFrameTest, WindowManagerResizeIsFollowedByTheLayoutAndTheIconComesFromTheResource) {
  PmImageDef icon;
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::yellow);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  icon.data.assign(png.begin(), png.end());
  PmAddPointerResource(0, 300, icon);
  ULONG flags = FCF_TITLEBAR | FCF_MENU | FCF_ICON | FCF_SIZEBORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 300, &client);
  ASSERT_NE(frame, 0u);
  EXPECT_NE(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr), nullptr);
  EXPECT_FALSE(PmTestWidgetOf(frame)->windowIcon().isNull());
  WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE);
  // The user drags the window's border: Qt reports the new geometry.
  QWidget* w = PmTestWidgetOf(frame);
  LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // Qt wants the top edge, counted from above. On a screen 1080 high it is 1080 - 100 - 250 = 730;
  // the window then ends at 980, which is 100 from the bottom, the y expected below.
  w->setGeometry(120, screen - 100 - 250, 400, 250);
  PmTestPumpUntilIdle();
  SWP f = PosOf(frame), c = PosOf(client);
  EXPECT_EQ((std::vector<LONG>{f.x, f.y, f.cx, f.cy}), (std::vector<LONG>{120, 100, 400, 250}));
  EXPECT_EQ(c.cx, 400);
  EXPECT_EQ(c.cy, 250 - WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
}

namespace {

// The base name of argv[0], as the kernel keeps it for this process.
std::string OwnBaseName() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The arguments in this file are separated by null bytes, so the first one ends at the first
  // null.
  std::string first = args.substr(0, args.find('\0'));
  // With no slash in the name rfind gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  return first.substr(first.rfind('/') + 1);
}

// Brought to one size and pixel format, so that a pixel can be compared directly with
// QColor::rgba().
QImage IconImage(const QIcon& icon) {
  return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// The window manager tells programs apart by their window class (the application and
// desktop file name) and their icon: both are the program's own.
TEST_F(PmFrameTest, TheProgramsNameAndIconAreItsOwn) {
  const std::string own = OwnBaseName();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(QCoreApplication::applicationName().toStdString(), own);
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), own);
  PmSetProgramName("pm-demo");
  EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "pm-demo");
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "pm-demo");
  // The name holds for the whole process, so it is put back for the tests that run after this one.
  PmSetProgramName(own.c_str());

  // The icon of the first frame that has one is the program's: a frame without an icon
  // of its own, a message box or a file dialog shows it.
  QImage green(16, 16, QImage::Format_ARGB32);
  green.fill(Qt::green);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  green.save(&buffer, "PNG");
  PmImageDef icon;
  icon.data.assign(png.begin(), png.end());
  PmAddPointerResource(0, 300, icon);
  ULONG withIcon = FCF_TITLEBAR | FCF_ICON, without = FCF_TITLEBAR;
  HWND client = 0;
  HWND main =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &withIcon, "Test.Logger", "Main", 0, 0, 300, &client);
  HWND other =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &without, "Test.Logger", "Other", 0, 0, 0, &client);
  ASSERT_NE(main, 0u);
  ASSERT_NE(other, 0u);
  PmTestPumpUntilIdle();
  EXPECT_EQ(IconImage(PmTestWidgetOf(main)->windowIcon()).pixel(8, 8), QColor(Qt::green).rgba());
  // This frame has neither FCF_ICON nor a resource id, so the green can only have come from the
  // program's icon.
  EXPECT_EQ(IconImage(PmTestWidgetOf(other)->windowIcon()).pixel(8, 8), QColor(Qt::green).rgba());
  WinDestroyWindow(other);
  WinDestroyWindow(main);
}

TEST_F(PmFrameTest, TopLevelZOrderFollowsInsertBehind) {
  ULONG flags = FCF_TITLEBAR;
  HWND a = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, nullptr);
  ULONG tool = FCF_DLGBORDER;
  HWND b = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &tool, "Test.Logger", "", 0, 0, 2, nullptr);
  HWND c = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &tool, "Test.Logger", "", 0, 0, 3, nullptr);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), c);
  WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  // The new frames went on top, giving c, b, a. Raising a gives a, c, b, and placing b behind a
  // gives a, b, c.
  WinSetWindowPos(b, a, 0, 0, 0, 0, SWP_ZORDER);  // the tool window right below a
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), a);
  EXPECT_EQ(WinQueryWindow(a, QW_NEXT), b);
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT), c);
}

TEST_F(PmFrameTest, PresentationParametersSetFontAndBackground) {
  HWND top = Child(HWND_DESKTOP, 1, 0, 0, 50, 50);
  const char font[] = "9.WarpSans";
  // The size of a text parameter includes its terminator: 11 bytes for these 10 characters, and
  // the query below returns the same 11. The number before the dot is the point size.
  EXPECT_TRUE(WinSetPresParam(top, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
  EXPECT_EQ(PmTestWidgetOf(top)->font().pointSize(), 9);
  LONG index = CLR_PALEGRAY;
  EXPECT_TRUE(WinSetPresParam(top, PP_BACKGROUNDCOLORINDEX, sizeof index, &index));
  EXPECT_EQ(PmTestWidgetOf(top)->palette().color(QPalette::Window), QColor(204, 204, 204));
  // Red is in the third byte and blue in the lowest, so this is red 0x10, green 0x20, blue 0x30.
  // The direct colour takes over from the index set before.
  ULONG rgb = 0x102030;
  EXPECT_TRUE(WinSetPresParam(top, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb));
  EXPECT_EQ(PmTestWidgetOf(top)->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
  char back[32] = {};
  ULONG found = 0;
  EXPECT_EQ(WinQueryPresParam(top, PP_FONTNAMESIZE, 0, &found, sizeof back, back, 0), sizeof font);
  EXPECT_STREQ(back, "9.WarpSans");
  EXPECT_EQ(found, static_cast<ULONG>(PP_FONTNAMESIZE));
}

TEST_F(PmFrameTest, FramesWithoutTitleBarDrawTheirOwnBorder) {
  struct Case {
    ULONG fcf;
    const char* shot;
    LONG border;
  };
  for (const Case& c : {Case{FCF_BORDER, "pm_core_frame_border.png", 1},
                        Case{FCF_DLGBORDER, "pm_core_frame_dlgborder.png", 3}}) {
    ULONG flags = c.fcf | FCF_NOBYTEALIGN;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "", 0, 0, 1, &client);
    WinSetWindowPos(frame, 0, 10, 10, 60, 30, SWP_SIZE | SWP_MOVE);
    std::string path = PmTestScreenshotPath(c.shot);
    ASSERT_TRUE(PmTestGrabPng(frame, path));
    QImage shot(QString::fromStdString(path));
    ASSERT_EQ(shot.size(), QSize(60, 30));  // no title bar added: the window manager draws none
    // The middle of the client serves as the reference colour, so the test depends on no
    // particular border colour.
    QColor inside = shot.pixelColor(30, 15);
    EXPECT_NE(shot.pixelColor(0, 15), inside);
    EXPECT_NE(shot.pixelColor(59, 15), inside);
    // The border takes up columns 0 to border - 1, so this is the first column inside it. With a
    // border of 3 the client starts at 3, 3 and measures 60 - 6 = 54 by 30 - 6 = 24.
    EXPECT_EQ(shot.pixelColor(c.border, 15), inside);
    SWP swp;
    WinQueryWindowPos(client, &swp);
    EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}),
              (std::vector<LONG>{c.border, c.border, 60 - 2 * c.border, 30 - 2 * c.border}));
    WinDestroyWindow(frame);
  }
}
