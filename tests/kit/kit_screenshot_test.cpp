// The demo as a person sees it: its two-pane cells with their bars, its toolbar docked at
// each edge and floating as a row and as a column, moved there by dragging the grip, and
// a bubble. Floating windows are drawn over the frame where the desktop shows them.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include "kit_fixture.h"

namespace {

// The frame as the desktop shows it, with the given top-level windows over it.
bool Shot(HWND frame, std::vector<HWND> above, const std::string& name) {
  QImage canvas = PmTestGrabImage(frame);
  if (canvas.isNull()) return false;
  // The grab adds a 1-pixel border and the title bar above the frame's own rectangle.
  const int title = PmTestWidgetOf(frame)->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  RECTL f = KitTest::DesktopRect(frame);
  QPainter p(&canvas);
  for (HWND hwnd : above) {
    QImage part = PmTestGrabImage(hwnd);
    if (part.isNull()) return false;
    RECTL r = KitTest::DesktopRect(hwnd);
    p.drawImage(QPoint(1 + r.xLeft - f.xLeft, 1 + title + f.yTop - r.yTop), part);
  }
  p.end();
  return PmTestSavePng(canvas, PmTestScreenshotPath("kit/" + name));
}

}  // namespace

TEST(KitScreenshot, DemoWithItsToolbarAtEachEdgeAndFloating) {
  std::vector<std::string> failed;
  struct Result {
    ULONG flags;
    std::string name;
  };
  std::vector<Result> results;
  const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
  int rc = PmTestRunMain(KitDemoMain, [&] {
    HWND frame = KitDemoFrame();
    HWND toolbar = FindWindowById(frame, kDemoToolbar);
    if (!frame || !toolbar) {
      failed.push_back("no demo");
      return;
    }
    auto flags = [&] { return LONGFROMMR(WinSendMsg(toolbar, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr)); };
    auto shot = [&](const std::string& name, std::vector<HWND> above = {}) {
      results.push_back({flags(), name});
      if (!Shot(frame, above, name)) failed.push_back(name);
    };
    // H: the frame below its menu bar, on the desktop.
    RECTL h = KitTest::DesktopRect(frame);
    h.yTop -= WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    auto dock = [&](ULONG edge) {
      SIZEL n{};
      QueryToolbarSize(&n, toolbar);
      LONG midX = (h.xLeft + h.xRight - n.cx) / 2, midY = (h.yBottom + h.yTop - n.cy) / 2;
      switch (edge) {
        case TB_LEFT: KitTest::DragToolbarTo(toolbar, h.xLeft + 1, midY); break;
        case TB_RIGHT: KitTest::DragToolbarTo(toolbar, h.xRight - n.cx - 1, midY); break;
        case TB_TOP: KitTest::DragToolbarTo(toolbar, midX, h.yTop - n.cy - 1); break;
        case TB_BOTTOM: KitTest::DragToolbarTo(toolbar, midX, h.yBottom + 1); break;
      }
    };
    shot("demo-toolbar-top.png");
    // A bubble under the second button.
    HWND button = FindWindowById(frame, kDemoFirstButton + 1);
    SWP b = KitTest::Pos(button);
    PmTestMouseMove(button, b.cx / 2, b.cy / 2);
    if (HWND bubble = WinWindowFromID(HWND_DESKTOP, TBID_HINT))
      shot("demo-bubble.png", {bubble});
    else
      failed.push_back("bubble");
    // The button's command reaches the demo's client procedure.
    PmTestPressButton(button);
    char status[64] = "";
    WinQueryWindowText(FindWindowById(frame, kDemoStatus), sizeof status, status);
    if (std::string(status) != "Pressed: Open a document") failed.push_back(std::string("status: ") + status);
    // The bar between the list and the editor, dragged to the right.
    HWND bar = WinWindowFromID(frame, FID_CLIENT);
    PmTestDrag(bar, POINTL{1, 100}, POINTL{61, 100});
    dock(TB_LEFT);
    shot("demo-toolbar-left.png");
    dock(TB_RIGHT);
    shot("demo-toolbar-right.png");
    dock(TB_BOTTOM);
    shot("demo-toolbar-bottom.png");
    // Away from every edge: a floating row, then a column after a double click on its grip.
    KitTest::DragToolbarTo(toolbar, h.xLeft + 300, h.yTop - 200);
    shot("demo-floating-row.png", {toolbar});
    KitTest::DoubleClickThroughTracking(WinWindowFromID(toolbar, FID_CLIENT), 4, 4);
    shot("demo-floating-column.png", {toolbar});
    dock(TB_TOP);
    shot("demo-toolbar-top-again.png");
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(failed.empty()) << failed.front();
  std::vector<std::pair<ULONG, std::string>> seen;
  for (const Result& r : results) seen.emplace_back(r.flags & (TB_EDGEMASK | TB_VERTICAL), r.name);
  EXPECT_EQ(seen, (std::vector<std::pair<ULONG, std::string>>{
                      {TB_TOP, "demo-toolbar-top.png"},
                      {TB_TOP, "demo-bubble.png"},
                      {TB_LEFT | TB_VERTICAL, "demo-toolbar-left.png"},
                      {TB_RIGHT | TB_VERTICAL, "demo-toolbar-right.png"},
                      {TB_BOTTOM, "demo-toolbar-bottom.png"},
                      {0, "demo-floating-row.png"},
                      {TB_VERTICAL, "demo-floating-column.png"},
                      {TB_TOP, "demo-toolbar-top-again.png"},
                  }));
  // The run leaves its pictures and nothing else: no temporary or half-written files.
  const QDir folder(QString::fromStdString(PmTestScreenshotPath("kit")));
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (entry.lastModified() < started) continue;
    const std::string name = entry.fileName().toStdString();
    EXPECT_TRUE(std::any_of(results.begin(), results.end(), [&](const Result& r) { return r.name == name; }))
        << name;
  }
}
