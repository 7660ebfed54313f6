// Positions and sizes in PM coordinates, z-order, visibility, focus and activation.
// The PM position is the truth; the Qt geometry is derived from it.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include "pm/frame.h"
#include "pm/internal/bridge.h"
#include "pm/internal/window.h"
#include "state.h"

namespace pm::internal {
namespace {
int g_syncing = 0;  // set while we move Qt widgets ourselves

// Only SWP_ACTIVATE and WinSetActiveWindow activate a window, as in PM. A window without a
// title bar (a floating toolbar, a bubble) is shown without the activation; where the
// platform activates it all the same, the activation goes back to where it was.
QPointer<QWidget> g_lastActive;
QPointer<QWidget> g_requested;

class ActivationKeeper : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::WindowActivate) return false;
    auto* top = qobject_cast<QWidget*>(o);
    if (!top || !top->isWindow()) return false;
    if (!top->testAttribute(Qt::WA_ShowWithoutActivating) || top == g_requested) {
      g_lastActive = top;
      return false;
    }
    QPointer<QWidget> back = g_lastActive;
    if (back && back != top && back->isVisible())
      QTimer::singleShot(0, back, [back] {
        if (back && back->isVisible()) QApplication::setActiveWindow(back);
      });
    return false;
  }
};

void KeepActivation(QWidget* top) {
  static ActivationKeeper* keeper = new ActivationKeeper;
  top->removeEventFilter(keeper);
  top->installEventFilter(keeper);
}
}  // namespace

bool SyncingGeometry() { return g_syncing > 0; }

void ToQtRect(const Window& w, int& qx, int& qy) {
  qx = w.x;
  qy = ParentHeight(w) - (w.y + w.cy);
}

void SyncGeometry(Window& w) {
  if (!w.widget) return;
  int qx, qy;
  ToQtRect(w, qx, qy);
  ++g_syncing;
  const int cx = std::max<LONG>(w.cx, 0), cy = std::max<LONG>(w.cy, 0);
  // A dialog border cannot be dragged to another size: the window manager is told so,
  // and offers no resizing or maximising for it.
  if (w.isFrame && w.widget->isWindow() && (w.style & FS_DLGBORDER) && !(w.style & FS_SIZEBORDER)) {
    w.widget->setFixedSize(cx, cy);
  } else if (w.isFrame && w.widget->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
    // Docked again (a toolbar) or given another border, the frame is sized freely again.
    w.widget->setMinimumSize(0, 0);
    w.widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  w.widget->setGeometry(qx, qy, cx, cy);
  --g_syncing;
  // Children keep their distance from this window's bottom edge.
  for (HWND c : w.children)
    if (Window* child = Find(c)) SyncGeometry(*child);
}

// A top-level window with an owner is a tool window of its owner's window: the window
// manager keeps it above that window whatever is clicked, as PM keeps owned windows above
// their owner.
void KeepAboveOwner(Window& w) {
  if (!w.widget || !w.widget->isWindow()) return;
  Window* o = Find(w.owner);
  QWidget* top = o && o->widget ? o->widget->window() : nullptr;
  if (top == w.widget) top = nullptr;
  // Nor does a tool window without a title bar take the focus from that window when clicked.
  const bool noFocus = top && w.widget->testAttribute(Qt::WA_ShowWithoutActivating);
  if (static_cast<bool>(w.widget->windowFlags() & Qt::WindowDoesNotAcceptFocus) != noFocus) {
    const bool visible = w.widget->isVisible();
    ++g_syncing;
    w.widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, noFocus);
    --g_syncing;
    if (visible) w.widget->show();
  }
  if (top) top->winId();  // the owner's native window, so there is one to be transient for
  w.widget->winId();
  if (QWindow* mine = w.widget->windowHandle()) mine->setTransientParent(top ? top->windowHandle() : nullptr);
}

void MakeTopLevel(Window& w) {
  if (!w.widget) return;
  Qt::WindowFlags flags = w.isFrame ? FrameWindowFlags(w) : (Qt::Tool | Qt::FramelessWindowHint);
  ++g_syncing;
  w.widget->setParent(nullptr, flags);
  --g_syncing;
  w.widget->setAttribute(Qt::WA_ShowWithoutActivating, !(flags & Qt::WindowTitleHint));
  KeepActivation(w.widget);
}

static void RestackQt(Window& w) {
  Window* p = Find(w.parent);
  if (!p || !w.widget) return;
  auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), w.hwnd);
  if (it == sib.end()) return;
  if (IsDesktop(p->hwnd)) {
    // Top-level windows are not Qt siblings: raising them bottom to top gives the order.
    for (auto r = sib.rbegin(); r != sib.rend(); ++r)
      if (Window* t = Find(*r); t && t->widget && t->widget->isVisible()) t->widget->raise();
    return;
  }
  if (it == sib.begin()) {
    w.widget->raise();
  } else if (Window* above = Find(*(it - 1)); above && above->widget) {
    w.widget->stackUnder(above->widget);
  }
}

static void ZOrder(Window& w, HWND behind) {
  Window* p = Find(w.parent);
  if (!p) return;
  auto& sib = p->children;
  std::erase(sib, w.hwnd);
  if (behind == HWND_BOTTOM) {
    sib.push_back(w.hwnd);
  } else {
    auto it = std::find(sib.begin(), sib.end(), behind);
    sib.insert(behind == HWND_TOP || it == sib.end() ? sib.begin() : it + 1, w.hwnd);
  }
  RestackQt(w);
}

}  // namespace pm::internal

using namespace pm::internal;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd)) return FALSE;
  SWP swp{};
  swp.fl = fl;
  swp.x = x;
  swp.y = y;
  swp.cx = cx;
  swp.cy = cy;
  swp.hwndInsertBehind = hwndInsertBehind;
  swp.hwnd = hwnd;
  if (!(fl & SWP_NOADJUST) && (fl & (SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE))) {
    WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), nullptr);
    w = Find(hwnd);
    if (!w) return FALSE;
  }
  LONG oldCx = w->cx, oldCy = w->cy;
  bool geometry = false;
  if ((swp.fl & SWP_SIZE) && (swp.cx != w->cx || swp.cy != w->cy)) {
    w->cx = std::max<LONG>(swp.cx, 0);
    w->cy = std::max<LONG>(swp.cy, 0);
    geometry = true;
  }
  bool moved = false;
  if ((swp.fl & SWP_MOVE) && (swp.x != w->x || swp.y != w->y)) {
    w->x = swp.x;
    w->y = swp.y;
    moved = true;
  }
  if (geometry || moved) SyncGeometry(*w);
  if (swp.fl & SWP_ZORDER) ZOrder(*w, swp.hwndInsertBehind);
  if (geometry) {
    if (w->cls && (w->cls->style & CS_SIZEREDRAW)) w->widget->update();
    WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(w->cx, w->cy));
    w = Find(hwnd);
    if (!w) return TRUE;
  }
  if (moved && w->cls && (w->cls->style & CS_MOVENOTIFY)) {
    WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
    w = Find(hwnd);
    if (!w) return TRUE;
  }
  if (swp.fl & SWP_SHOW) WinShowWindow(hwnd, TRUE);
  if (swp.fl & SWP_HIDE) WinShowWindow(hwnd, FALSE);
  if (swp.fl & SWP_ACTIVATE) WinSetActiveWindow(HWND_DESKTOP, hwnd);
  return TRUE;
}

BOOL WinSetMultWindowPos(HAB, PSWP pswp, ULONG cswp) {
  if (!pswp) return FALSE;
  BOOL ok = TRUE;
  for (ULONG i = 0; i < cswp; ++i) {
    const SWP& s = pswp[i];
    if (!WinSetWindowPos(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fl)) ok = FALSE;
  }
  return ok;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  Window* w = Find(hwnd);
  if (!w || !pswp) return FALSE;
  *pswp = SWP{};
  pswp->x = w->x;
  pswp->y = w->y;
  pswp->cx = w->cx;
  pswp->cy = w->cy;
  pswp->hwnd = hwnd;
  pswp->hwndInsertBehind = WinQueryWindow(hwnd, QW_PREV);
  if (!pswp->hwndInsertBehind) pswp->hwndInsertBehind = HWND_TOP;
  if (w->style & WS_VISIBLE)
    pswp->fl |= SWP_SHOW;
  else
    pswp->fl |= SWP_HIDE;
  return TRUE;
}

BOOL WinQueryDesktopWorkArea(HWND hwndDesktop, PRECTL pwrcWorkArea) {
  if (!pwrcWorkArea || (hwndDesktop && !IsDesktop(hwndDesktop))) return FALSE;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return FALSE;
  const QRect whole = screen->geometry(), free = screen->availableGeometry();
  const LONG x = free.x() - whole.x(), top = free.y() - whole.y();
  const LONG height = Desktop().cy;
  *pwrcWorkArea = RECTL{x, height - (top + free.height()), x + free.width(), height - top};
  return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
  Window* w = Find(hwnd);
  if (!w || !prcl) return FALSE;
  *prcl = RECTL{0, 0, w->cx, w->cy};
  return TRUE;
}

// The position of a window's origin in desktop coordinates.
static bool DesktopOrigin(HWND hwnd, LONG& x, LONG& y) {
  x = y = 0;
  for (Window* w = Find(hwnd); w && !IsDesktop(w->hwnd); w = Find(w->parent)) {
    x += w->x;
    y += w->y;
    if (!w->parent) return false;  // an object window has no place on the desktop
  }
  return Find(hwnd) != nullptr;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL pptl, LONG cwpt) {
  LONG fx, fy, tx, ty;
  if (!pptl || !DesktopOrigin(hwndFrom, fx, fy) || !DesktopOrigin(hwndTo, tx, ty)) return FALSE;
  for (LONG i = 0; i < cwpt; ++i) {
    pptl[i].x += fx - tx;
    pptl[i].y += fy - ty;
  }
  return TRUE;
}

HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren) {
  Window* w = Find(hwnd);
  if (!w || !pptl) return 0;
  for (HWND c : w->children) {
    Window* k = Find(c);
    if (!k || !(k->style & WS_VISIBLE)) continue;
    if (pptl->x >= k->x && pptl->x < k->x + k->cx && pptl->y >= k->y && pptl->y < k->y + k->cy) {
      if (!fChildren) return c;
      POINTL inner{pptl->x - k->x, pptl->y - k->y};
      HWND deeper = WinWindowFromPoint(c, &inner, TRUE);
      return deeper ? deeper : c;
    }
  }
  return IsDesktop(hwnd) ? HWND_DESKTOP : 0;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd)) return FALSE;
  bool was = w->style & WS_VISIBLE;
  if (fShow)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  if (w->widget) {
    if (fShow && w->widget->isWindow()) KeepAboveOwner(*w);
    w->widget->setVisible(fShow);
  }
  if (was != static_cast<bool>(fShow)) {
    WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(fShow ? TRUE : FALSE), nullptr);
    if (Window* again = Find(hwnd); again && again->control) again->control->StateChanged(*again);
  }
  return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
  for (Window* w = Find(hwnd); w && !IsDesktop(w->hwnd); w = Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return Find(hwnd) ? TRUE : FALSE;
}

namespace {
// The focus a top-level window held inside it when it was disabled. The toolkit moves the
// focus out of a disabled widget; PM keeps it, so it comes back once the window is enabled
// again (a frame disabled while its modal dialog runs gets its focus back afterwards).
// Nothing inside a disabled top-level can take the focus meanwhile; a disabled child's
// focus is not brought back, since the user may have gone on elsewhere.
std::map<HWND, QPointer<QWidget>>& FocusHeldWhileDisabled() {
  static std::map<HWND, QPointer<QWidget>> held;
  return held;
}

void SetWidgetEnabled(HWND hwnd, QWidget* widget, bool enable) {
  auto& held = FocusHeldWhileDisabled();
  if (!enable) {
    QWidget* focus = widget->focusWidget();
    if (widget->isWindow() && focus) held[hwnd] = focus;
    widget->setEnabled(false);
    return;
  }
  widget->setEnabled(true);
  auto it = held.find(hwnd);
  if (it == held.end()) return;
  QPointer<QWidget> focus = it->second;
  held.erase(it);
  if (focus && focus->isEnabled() && focus->isVisible() && focus->window() == widget)
    focus->setFocus(Qt::OtherFocusReason);
}
}  // namespace

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd)) return FALSE;
  bool was = !(w->style & WS_DISABLED);
  if (fEnable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  if (w->widget) SetWidgetEnabled(hwnd, w->widget, fEnable);
  if (was != static_cast<bool>(fEnable)) {
    WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
    if (Window* again = Find(hwnd); again && again->control) again->control->StateChanged(*again);
  }
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  if (prcl) {
    w->widget->update(prcl->xLeft, w->cy - prcl->yTop, prcl->xRight - prcl->xLeft,
                      prcl->yTop - prcl->yBottom);
  } else {
    w->widget->update();
  }
  if (fIncludeChildren)
    for (HWND c : w->children) WinInvalidateRect(c, nullptr, TRUE);
  return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  w->widget->repaint();
  return TRUE;
}

BOOL WinSetFocus(HWND, HWND hwndFocus) {
  Window* w = Find(hwndFocus);
  if (!w) return FALSE;
  if (IsDesktop(hwndFocus)) {
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    return TRUE;
  }
  if (!w->widget) return FALSE;
  QWidget* top = w->widget->window();
  if (top && top->isVisible() && !top->isActiveWindow()) top->activateWindow();
  w->widget->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

HWND WinQueryFocus(HWND) {
  for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget())
    if (HWND h = HandleOf(f)) return h;
  return 0;
}

HWND WinQueryActiveWindow(HWND) {
  QWidget* a = QApplication::activeWindow();
  return a ? HandleOf(a) : 0;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  QWidget* top = w->widget->window();
  g_requested = top;
  top->raise();
  top->activateWindow();
  if (QWindow* handle = top->windowHandle()) handle->requestActivate();
  QApplication::setActiveWindow(top);
  return TRUE;
}

BOOL WinEqualRect(HAB, PRECTL a, PRECTL b) {
  if (!a || !b) return FALSE;
  return a->xLeft == b->xLeft && a->yBottom == b->yBottom && a->xRight == b->xRight && a->yTop == b->yTop;
}

BOOL WinSetRect(HAB, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
  if (!prcl) return FALSE;
  *prcl = RECTL{xLeft, yBottom, xRight, yTop};
  return TRUE;
}

BOOL WinPtInRect(HAB, PRECTL prcl, PPOINTL pptl) {
  if (!prcl || !pptl) return FALSE;
  return pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom && pptl->y < prcl->yTop;
}

BOOL WinOffsetRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
  if (!prcl) return FALSE;
  prcl->xLeft += cx;
  prcl->xRight += cx;
  prcl->yBottom += cy;
  prcl->yTop += cy;
  return TRUE;
}

BOOL WinIsRectEmpty(HAB, PRECTL prcl) {
  return (!prcl || prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom) ? TRUE : FALSE;
}
