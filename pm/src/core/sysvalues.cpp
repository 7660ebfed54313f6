// System values and the pointer position.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include "pm/internal/bridge.h"
#include "pm/win.h"
#include "state.h"

namespace pm::internal {
QPointF LastPointerGlobal();
void SetLastPointerGlobal(QPointF p);

// Measures a throwaway menu bar once and keeps the height for the life of the process. It needs a
// running QApplication, as it creates a widget.
int MenuBarHeight() {
  static int height = 0;
  if (!height) {
    QMenuBar probe;
    // The bar gets one entry so that the size hint covers a menu title.
    probe.addMenu(QStringLiteral("~File"));
    height = probe.sizeHint().height();
  }
  return height;
}
}  // namespace pm::internal

using namespace pm::internal;

LONG WinQuerySysValue(HWND, LONG iSysValue) {
  QStyle* s = QApplication::style();
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  switch (iSysValue) {
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN: return screen.width();
    case SV_CYSCREEN:
    case SV_CYFULLSCREEN: return screen.height();
    case SV_CXBORDER:
    case SV_CYBORDER: return 1;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME: return 3;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER: return 4;
    // Sizes that depend on the look come from the current Qt style; the borders and the pointer
    // size are fixed numbers.
    case SV_CYTITLEBAR: return s->pixelMetric(QStyle::PM_TitleBarHeight);
    case SV_CYMENU: return MenuBarHeight();
    case SV_CXICON:
    case SV_CYICON: return s->pixelMetric(QStyle::PM_LargeIconSize);
    case SV_CXPOINTER:
    case SV_CYPOINTER: return 32;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL: return s->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON: return s->pixelMetric(QStyle::PM_TitleBarButtonSize);
    case SV_CXMENUCHECK:
    case SV_CYMENUCHECK: return s->pixelMetric(QStyle::PM_IndicatorWidth);
    case SV_DBLCLKTIME: return QGuiApplication::styleHints()->mouseDoubleClickInterval();
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return QGuiApplication::styleHints()->mouseDoubleClickDistance();
    case SV_CMOUSEBUTTONS: return 3;
    case SV_SWAPBUTTON: return 0;
    default: return 0;
  }
}

BOOL WinQueryPointerPos(HWND, PPOINTL pptl) {
  if (!pptl) return FALSE;
  QPointF g = LastPointerGlobal();
  pptl->x = static_cast<LONG>(g.x());
  // PM counts y from the bottom and Qt from the top. On a desktop 1080 high, Qt's y 0 becomes 1079
  // and 1079 becomes 0.
  pptl->y = Desktop().cy - 1 - static_cast<LONG>(g.y());
  return TRUE;
}

BOOL WinSetPointerPos(HWND, LONG x, LONG y) {
  QPoint g(x, Desktop().cy - 1 - y);
  // Recorded at once, so WinQueryPointerPos gives the new position without waiting for a mouse
  // event.
  SetLastPointerGlobal(g);
  QCursor::setPos(g);
  return TRUE;
}
