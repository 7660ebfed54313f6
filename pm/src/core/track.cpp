// WinTrackRect: the user moves (or sizes) an outline with the mouse or the keyboard.
// Every mouse and key event goes to the tracking while it lasts.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include "pm/win.h"
#include "state.h"

namespace pm::internal {
void SetLastPointerGlobal(QPointF p);
}

namespace {

LONG Snap(LONG v, LONG grid) {
  if (grid <= 1) return v;
  LONG q = v / grid;
  if (v < 0 && v % grid) --q;
  return q * grid;
}

class Tracker : public QObject {
 public:
  Tracker(const TRACKINFO& ti, POINTL pointer)
      : ti_(ti), start_(ti.rclTrack), rect_(ti.rclTrack), pointer_(pointer) {
    outline_.setGeometry(QtRect(rect_));
    outline_.show();
  }
  bool done = false;
  bool accepted = false;
  RECTL Result() const { return rect_; }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // Input that came in one batch with the release (the second press of a double click)
    // is the windows' again: the tracking is over.
    if (done) return false;
    switch (e->type()) {
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        QPointF g = me->globalPosition();
        // The tracking takes the mouse from everybody: WinQueryPointerPos must still follow.
        pm::internal::SetLastPointerGlobal(g);
        POINTL now{static_cast<LONG>(g.x()), DesktopHeight() - 1 - static_cast<LONG>(g.y())};
        MoveBy(now.x - pointer_.x, now.y - pointer_.y);
        return true;
      }
      case QEvent::MouseButtonRelease:
        pm::internal::SetLastPointerGlobal(static_cast<QMouseEvent*>(e)->globalPosition());
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return true;
        Finish(true);
        // The window pressed still gets the release: without it the toolkit keeps sending
        // it the mouse, and the windows under the pointer hear no moves.
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride: return true;
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        LONG kx = std::max<LONG>(ti_.cxKeyboard, 1), ky = std::max<LONG>(ti_.cyKeyboard, 1);
        switch (ke->key()) {
          case Qt::Key_Escape: Finish(false); break;
          case Qt::Key_Return:
          case Qt::Key_Enter: Finish(true); break;
          case Qt::Key_Left: Keyboard(-kx, 0); break;
          case Qt::Key_Right: Keyboard(kx, 0); break;
          case Qt::Key_Up: Keyboard(0, ky); break;
          case Qt::Key_Down: Keyboard(0, -ky); break;
          default: break;
        }
        return true;
      }
      default: return false;
    }
  }

 private:
  static LONG DesktopHeight() { return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN); }

  static QRect QtRect(const RECTL& r) {
    return QRect(r.xLeft, DesktopHeight() - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
  }

  void Keyboard(LONG dx, LONG dy) {
    keyboardX_ += dx;
    keyboardY_ += dy;
    MoveBy(0, 0, false);
  }

  void MoveBy(LONG dx, LONG dy, bool fromMouse = true) {
    if (fromMouse) {
      mouseX_ = dx;
      mouseY_ = dy;
    }
    dx = mouseX_ + keyboardX_;
    dy = mouseY_ + keyboardY_;
    if (ti_.fs & TF_GRID) {
      dx = Snap(dx, ti_.cxGrid);
      dy = Snap(dy, ti_.cyGrid);
    }
    RECTL r = start_;
    if (ti_.fs & TF_LEFT) r.xLeft += dx;
    if (ti_.fs & TF_RIGHT) r.xRight += dx;
    if (ti_.fs & TF_BOTTOM) r.yBottom += dy;
    if (ti_.fs & TF_TOP) r.yTop += dy;
    if ((ti_.fs & TF_MOVE) != TF_MOVE) {
      // Sizing: keep within the minimum and maximum track sizes.
      LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
      LONG cw = std::clamp(w, ti_.ptlMinTrackSize.x, std::max(ti_.ptlMinTrackSize.x, ti_.ptlMaxTrackSize.x));
      LONG ch = std::clamp(h, ti_.ptlMinTrackSize.y, std::max(ti_.ptlMinTrackSize.y, ti_.ptlMaxTrackSize.y));
      if (ti_.fs & TF_LEFT)
        r.xLeft = r.xRight - cw;
      else
        r.xRight = r.xLeft + cw;
      if (ti_.fs & TF_BOTTOM)
        r.yBottom = r.yTop - ch;
      else
        r.yTop = r.yBottom + ch;
    }
    if (ti_.fs & TF_ALLINBOUNDARY) {
      const RECTL& b = ti_.rclBoundary;
      if (r.xRight > b.xRight) {
        r.xLeft -= r.xRight - b.xRight;
        r.xRight = b.xRight;
      }
      if (r.xLeft < b.xLeft) {
        r.xRight += b.xLeft - r.xLeft;
        r.xLeft = b.xLeft;
      }
      if (r.yTop > b.yTop) {
        r.yBottom -= r.yTop - b.yTop;
        r.yTop = b.yTop;
      }
      if (r.yBottom < b.yBottom) {
        r.yTop += b.yBottom - r.yBottom;
        r.yBottom = b.yBottom;
      }
    }
    rect_ = r;
    outline_.setGeometry(QtRect(rect_));
  }

  void Finish(bool accept) {
    if (done) return;  // the first decision stands: a release after Escape changes nothing
    done = true;
    accepted = accept;
  }

  TRACKINFO ti_;
  RECTL start_;
  RECTL rect_;
  POINTL pointer_;
  LONG mouseX_ = 0, mouseY_ = 0, keyboardX_ = 0, keyboardY_ = 0;
  QRubberBand outline_{QRubberBand::Rectangle};
};

}  // namespace

BOOL WinTrackRect(HWND hwnd, HPS, PTRACKINFO pti) {
  if (!pti || !pm::internal::Initialized()) return FALSE;
  TRACKINFO ti = *pti;
  HWND from = hwnd ? hwnd : HWND_DESKTOP;
  WinMapWindowPoints(from, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&ti.rclTrack), 2);
  WinMapWindowPoints(from, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&ti.rclBoundary), 2);
  POINTL pointer;
  WinQueryPointerPos(HWND_DESKTOP, &pointer);
  Tracker tracker(ti, pointer);
  qApp->installEventFilter(&tracker);
  // The same loop as WinGetMsg's, nested: queued messages (timers) go on being dispatched;
  // WM_QUIT ends the tracking as a cancel and stays queued for the program's own loop.
  while (!tracker.done) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (!tracker.done && pm::internal::DispatchOneQueued()) {
    }
    QMSG next;
    if (WinPeekMsg(0, &next, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
  }
  qApp->removeEventFilter(&tracker);
  if (!tracker.accepted) return FALSE;
  RECTL r = tracker.Result();
  WinMapWindowPoints(HWND_DESKTOP, from, reinterpret_cast<PPOINTL>(&r), 2);
  pti->rclTrack = r;
  return TRUE;
}
