// The default window procedure.
#include <QWidget>
#include "pm/accel.h"
#include "pm/gpi.h"
#include "pm/internal/bridge.h"
#include "pm/win.h"
#include "state.h"

using namespace pm::internal;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (msg) {
    case WM_CLOSE: WinPostMsg(0, WM_QUIT, nullptr, nullptr); return nullptr;
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, 0, nullptr);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_MOUSEMOVE:
      // The pointer goes back to the arrow unless somebody set another.
      if (!w->control && w->widget) w->widget->unsetCursor();
      AllowNative(hwnd, msg);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
    case WM_CHAR:
    case WM_CONTEXTMENU: AllowNative(hwnd, msg); return nullptr;
    case WM_ERASEBACKGROUND: return MRFROMLONG(FALSE);
    case WM_QUERYWINDOWPARAMS:
    case WM_SETWINDOWPARAMS: return MRFROMLONG(FALSE);
    case WM_CONTROLPOINTER: return mp2;
    // A key nobody below needs is the parent's to translate, up to the frame.
    case WM_TRANSLATEACCEL:
      if (w->parent && !IsDesktop(w->parent) && Find(w->parent)) return WinSendMsg(w->parent, msg, mp1, mp2);
      return MRFROMLONG(FALSE);
    default: (void)mp1; return nullptr;
  }
}
