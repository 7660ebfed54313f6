// Page Configuration on a real X display: a file dragged from another window with a real
// QDrag, the pointer moved by the X server (xdotool), the drop delivered by Qt's XDND.
#include <QDrag>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "resources/command_ids.h"
#include "dialogs/page_dialog.h"
#include "dialogs_fixture.h"

namespace {

// A file manager's window in small: a press starts dragging the file.
class DragSource : public QWidget {
 public:
  QString path;
  Qt::DropAction result = Qt::IgnoreAction;
  bool started = false;

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    drag->setMimeData(mime);
    started = true;
    result = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
  }
};

class X11PageDropTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run with QT_QPA_PLATFORM=xcb on a display with a window manager";
  }

  // Presses at from, moves through the points in small steps and lets go at the last;
  // runs beside the test so that the drag's own loop can take the X events.
  void DragBy(QPoint from, const std::vector<QPoint>& through) {
    std::string script = "(sleep 0.3; xdotool mousemove " + Xy(from) + "; sleep 0.2; xdotool mousedown 1";
    QPoint at = from;
    for (const QPoint& to : through) {
      for (int i = 1; i <= 30; ++i)
        script += "; xdotool mousemove " + Xy(at + (to - at) * i / 30) + "; sleep 0.02";
      at = to;
    }
    script += "; sleep 0.3; xdotool mouseup 1; sleep 0.2; touch '" + Path("dragged") + "') >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(script.c_str()), 0);
  }
  static std::string Xy(QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); }

  static QPoint Middle(HWND dlg, ULONG id) {
    QWidget* w = PmTestWidgetOf(WinWindowFromID(dlg, id));
    return w->mapToGlobal(w->rect().center());
  }
};

// The drag comes in over the fields, which take no files, and ends inside the group box
// beside the program box.
TEST_F(X11PageDropTest, AProgramDraggedInFromAnotherWindowBecomesTheApplication) {
  DragSource source;
  source.path = QString::fromStdString(Path("tool.sh"));
  source.setWindowTitle("Files");
  source.setGeometry(1000, 80, 120, 120);
  source.show();
  ASSERT_TRUE(WaitFor([&] { return source.isVisible() && source.windowHandle()->isExposed(); }));

  tn::PageDialogBlock b;
  b.PageName = "Mail";
  b.AppIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, tn::DefaultProgramIconId);
  const HPOINTER appIcon = b.AppIcon;
  bool dragged = false;
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    QWidget* top = PmTestWidgetOf(dlg)->window();
    ASSERT_TRUE(WaitFor([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    PmTestPumpFor(300);
    QWidget* group = PmTestWidgetOf(WinWindowFromID(dlg, tn::ProgramDropGroup));
    const QPoint inGroup = group->mapToGlobal(QPoint(6, group->height() - 6));
    DragBy(source.mapToGlobal(source.rect().center()), {Middle(dlg, tn::PageInfoField), inGroup});
    dragged = WaitFor([&] { return std::filesystem::exists(Path("dragged")); }, 15000);
    PmTestPumpFor(200);
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("x11_page_dropped.png")));
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(tn::RunPageDialog(client_, b), 1u);
  ASSERT_TRUE(dragged);
  EXPECT_TRUE(source.started);
  EXPECT_NE(source.result, Qt::IgnoreAction);
  EXPECT_EQ(b.Application, Path("tool.sh"));
  if (b.AppIcon != appIcon) WinFreeFileIcon(b.AppIcon);
  WinDestroyPointer(appIcon);
}

}  // namespace
