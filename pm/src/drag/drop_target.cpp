#include "drag/drop_target.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <string>

#include "drag/draginfo_store.h"
#include "pm/drag.h"
#include "pm/internal/window.h"

using pm::internal::Find;
using pm::internal::HandleOf;

namespace pm_drag {
namespace {

constexpr const char* kSourceClass = "PmDragSource";
std::vector<std::pair<ULONG, ULONG>> g_ended;
HWND g_source = 0;

// Stands in for the file manager that the files come from.
MRESULT EXPENTRY SourceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == DM_ENDCONVERSATION) {
    g_ended.emplace_back(LONGFROMMP(mp1), LONGFROMMP(mp2));
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND Source() {
  if (!Find(g_source)) {
    g_source =
        WinCreateWindow(HWND_OBJECT, kSourceClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  }
  return g_source;
}

bool LocalFiles(const QMimeData* mime, std::vector<std::string>& paths) {
  if (!mime || !mime->hasUrls()) return false;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) return false;
    paths.push_back(url.toLocalFile().toUtf8().toStdString());
  }
  return !paths.empty();
}

// The deepest of our windows under the point; texts and group boxes let it through.
HWND TargetAt(QWidget* widget, QPoint global) {
  QWidget* top = widget->window();
  QWidget* w = top->childAt(top->mapFromGlobal(global));
  if (!w) w = top;
  while (w && !HandleOf(w)) w = w->parentWidget();
  return w ? HandleOf(w) : 0;
}

// Only the name is used: never let the file manager think the file was moved.
Qt::DropAction HarmlessAction(const QDropEvent* e) {
  if (e->possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (e->possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return e->proposedAction();
}

class DropFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* widget = qobject_cast<QWidget*>(o);
    if (!widget) return false;
    switch (e->type()) {
      case QEvent::Show:
        if (widget->isWindow() && HandleOf(widget)) widget->setAcceptDrops(true);
        return false;
      case QEvent::DragEnter: return Enter(widget, static_cast<QDragEnterEvent*>(e));
      case QEvent::DragMove: return Over(widget, static_cast<QDragMoveEvent*>(e));
      case QEvent::DragLeave:
        if (!current_) return false;
        Leave();
        return true;
      case QEvent::Drop: return Drop(widget, static_cast<QDropEvent*>(e));
      default: return false;
    }
  }

 private:
  struct At {
    HWND target = 0;
    SHORT x = 0, y = 0;
  };

  At Locate(QWidget* widget, QPointF pos) {
    const QPoint global = widget->mapToGlobal(pos.toPoint());
    At at;
    at.target = TargetAt(widget, global);
    at.x = static_cast<SHORT>(global.x());
    at.y = static_cast<SHORT>(pm::internal::Desktop().cy - 1 - global.y());
    return at;
  }

  MRESULT Send(const At& at, ULONG msg, const std::vector<std::string>& paths) {
    PDRAGINFO info = CreateDraginfo(paths, Source(), at.x, at.y);
    if (!info) return nullptr;
    MRESULT r = WinSendMsg(at.target, msg, MPFROMP(info), MPFROM2SHORT(at.x, at.y));
    DestroyDraginfo(info);
    return r;
  }

  void Leave() {
    if (Find(current_)) WinSendMsg(current_, DM_DRAGLEAVE, nullptr, nullptr);
    current_ = 0;
  }

  // Qt sends no moves and no drop to a window that refused the enter, so files coming in
  // across a part that takes none could never reach the part that does: the window takes
  // the enter, and the move Qt sends right after it asks the target under the pointer.
  bool Enter(QWidget* widget, QDragEnterEvent* e) {
    std::vector<std::string> paths;
    if (!LocalFiles(e->mimeData(), paths) || !Locate(widget, e->position()).target) return false;
    e->setDropAction(HarmlessAction(e));
    e->accept();
    return true;
  }

  bool Over(QWidget* widget, QDragMoveEvent* e) {
    std::vector<std::string> paths;
    if (!LocalFiles(e->mimeData(), paths)) return false;
    const At at = Locate(widget, e->position());
    if (at.target != current_) Leave();
    current_ = at.target;
    if (!at.target) return false;  // not one of our windows: Qt's own business
    const MRESULT r = Send(at, DM_DRAGOVER, paths);
    if (SHORT1FROMMR(r) == DOR_DROP) {
      e->setDropAction(HarmlessAction(e));
      e->accept();
    } else {
      e->ignore();
    }
    return true;
  }

  bool Drop(QWidget* widget, QDropEvent* e) {
    std::vector<std::string> paths;
    if (!LocalFiles(e->mimeData(), paths)) return false;
    const At at = Locate(widget, e->position());
    current_ = 0;
    if (!at.target) return false;
    Send(at, DM_DROP, paths);
    e->setDropAction(HarmlessAction(e));
    e->accept();
    return true;
  }

  HWND current_ = 0;
};

}  // namespace

void InstallDropTarget() {
  static QPointer<DropFilter> filter;
  if (!qApp || filter) return;
  filter = new DropFilter(qApp);
  qApp->installEventFilter(filter);
}

const std::vector<std::pair<ULONG, ULONG>>& EndedConversations() { return g_ended; }
void ForgetConversations() { g_ended.clear(); }

}  // namespace pm_drag

namespace pm::internal {
void RegisterDragClasses() {
  WindowClass cls;
  cls.name = pm_drag::kSourceClass;
  cls.proc = pm_drag::SourceProc;
  RegisterClass(std::move(cls));
  pm_drag::InstallDropTarget();
}
}  // namespace pm::internal
