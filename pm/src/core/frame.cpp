// The frame window: frame controls, the layout protocol, borders and command routing.
// A top-level frame with a title bar is a decorated top-level Qt window (title bar, system
// menu, buttons and sizing border are the window manager's); a frame without a title bar,
// and every child frame, draws its own border.
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QWidget>
#include <vector>
#include "pm/accel.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/menu.h"
#include "pm/resources.h"
#include "pm/internal/bridge.h"
#include "pm/internal/images.h"
#include "pm/internal/system_classes.h"
#include "state.h"

namespace pm::internal {
namespace {

// Runs frame windows: FrameProc builds the menu, accelerator table and icon from creation flags
// kept with each window, and passes commands and close requests on to the client. Layout is a
// message exchange: WinFormatFrame asks the frame how many controls it has, has it fill in their
// positions, then applies them in one call, so a procedure that answers those messages itself can
// alter the result. WinCreateStdWindow depends on order: frame first, hidden, then client, then
// layout, and only then is the frame shown.
struct FrameData {
  ULONG fcf = 0;
  HMODULE hmod = 0;
  // One id serves the menu, the accelerator table and the icon.
  ULONG idResources = 0;
  HPOINTER icon = 0;
  // True while WinFormatFrame runs. WM_SIZE and WM_UPDATEFRAME call it too, and a nested call must
  // return at once rather than start over.
  bool formatting = false;
};

// Null for a window that is gone, is no frame, or has not stored its data in WM_CREATE yet. The
// cast is unchecked, so isFrame has to be tested before it.
FrameData* DataOf(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && w->isFrame) ? static_cast<FrameData*>(w->extra.get()) : nullptr;
}

// Flags without an FS_ counterpart here, such as FCF_TITLEBAR and FCF_MENU, do not reach the
// style; code that needs them reads fcf instead.
ULONG StyleFromFlags(ULONG fcf) {
  ULONG fs = 0;
  if (fcf & FCF_DLGBORDER) fs |= FS_DLGBORDER;
  if (fcf & FCF_BORDER) fs |= FS_BORDER;
  if (fcf & FCF_SIZEBORDER) fs |= FS_SIZEBORDER;
  if (fcf & FCF_NOBYTEALIGN) fs |= FS_NOBYTEALIGN;
  if (fcf & FCF_TASKLIST) fs |= FS_TASKLIST;
  if (fcf & FCF_ICON) fs |= FS_ICON;
  if (fcf & FCF_SHELLPOSITION) fs |= FS_SHELLPOSITION;
  if (fcf & FCF_SYSMODAL) fs |= FS_SYSMODAL;
  if (fcf & FCF_NOMOVEWITHOWNER) fs |= FS_NOMOVEWITHOWNER;
  return fs;
}

// Whether the window manager decorates this frame.
bool Decorated(const Window& w) {
  // There is no isFrame test before this cast, so callers must pass a frame.
  const FrameData* d = static_cast<const FrameData*>(w.extra.get());
  return d && IsDesktop(w.parent) && (d->fcf & FCF_TITLEBAR);
}

// The first matching style decides: a frame with both FS_DLGBORDER and FS_BORDER gets the dialog
// widths. A decorated frame reports zero, so its whole area is left for menu and client.
POINTL BorderSize(const Window& w) {
  if (Decorated(w)) return {0, 0};
  if (w.style & FS_DLGBORDER)
    return {WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME), WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME)};
  if (w.style & FS_SIZEBORDER)
    return {WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER)};
  if (w.style & FS_BORDER)
    return {WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER)};
  return {0, 0};
}

void PaintBorder(HWND hwnd, const Window& w) {
  RECTL r;
  // The begin and end calls run even when there is no border to draw. The update rectangle
  // received here is replaced by the full window rectangle below.
  HPS hps = WinBeginPaint(hwnd, 0, &r);
  POINTL b = BorderSize(w);
  if (b.x > 0 || b.y > 0) {
    WinQueryWindowRect(hwnd, &r);
    // A plain border is a single closed outline. The right and top edges of a rectangle lie just
    // outside it, hence the - 1: in a window 100 wide the last column is 99.
    if (w.style & FS_BORDER && !(w.style & (FS_DLGBORDER | FS_SIZEBORDER))) {
      GpiSetColor(hps, SYSCLR_WINDOWFRAME);
      POINTL p{r.xLeft, r.yBottom};
      GpiMove(hps, &p);
      for (POINTL q : {POINTL{r.xLeft, r.yTop - 1}, POINTL{r.xRight - 1, r.yTop - 1},
                       POINTL{r.xRight - 1, r.yBottom}, POINTL{r.xLeft, r.yBottom}})
        GpiLine(hps, &q);
    } else {
      // A raised edge: light on the left and top, dark on the right and bottom.
      RECTL mid{r.xLeft, r.yBottom, r.xRight, r.yTop};
      // Each pass draws one ring, a pixel further in. With a width of 4, ring 0 is BUTTONLIGHT
      // against WINDOWFRAME, ring 1 is BUTTONMIDDLE against BUTTONDARK, and rings 2 and 3 are
      // BUTTONMIDDLE all round.
      for (LONG i = 0; i < std::max(b.x, b.y); ++i) {
        LONG light = i == 0 ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONMIDDLE;
        LONG dark = i == 0 ? SYSCLR_WINDOWFRAME : (i == 1 ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONMIDDLE);
        // GpiLine leaves the current position at its end point, so the five points chain: up,
        // right, then in the dark colour down and back to this corner.
        POINTL a{mid.xLeft + i, mid.yBottom + i};
        GpiSetColor(hps, light);
        GpiMove(hps, &a);
        POINTL tl{mid.xLeft + i, mid.yTop - 1 - i};
        GpiLine(hps, &tl);
        POINTL tr{mid.xRight - 1 - i, mid.yTop - 1 - i};
        GpiLine(hps, &tr);
        GpiSetColor(hps, dark);
        POINTL br{mid.xRight - 1 - i, mid.yBottom + i};
        GpiLine(hps, &br);
        GpiLine(hps, &a);
      }
    }
  }
  WinEndPaint(hps);
}

// WinFormatFrame sizes its array from this answer, so a control added to FormatControls must be
// counted here as well.
LONG FrameControlCount(HWND hwnd) {
  LONG n = 0;
  if (WinWindowFromID(hwnd, FID_MENU)) ++n;
  if (WinWindowFromID(hwnd, FID_CLIENT)) ++n;
  return n;
}

// Cuts the menu strip off the top of the area inside the border and gives the client the rest. A
// 400 by 300 frame with a border of 4 and a menu of 20 puts the menu at y 276, and the client at
// 4,4 with size 392 by 272.
LONG FormatControls(HWND hwnd, PSWP swp, PRECTL clientOut) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  POINTL b{0, 0};
  // Asked by message rather than by calling BorderSize, so that a procedure answering
  // WM_QUERYBORDERSIZE itself also changes the layout.
  WinSendMsg(hwnd, WM_QUERYBORDERSIZE, MPFROMP(&b), nullptr);
  RECTL inner{b.x, b.y, w->cx - b.x, w->cy - b.y};
  LONG n = 0;
  if (HWND menu = WinWindowFromID(hwnd, FID_MENU)) {
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    // The values run height, width, y, x after the flags. The menu is shown here too, while the
    // client's entry has no SWP_SHOW and leaves its visibility alone.
    swp[n] = SWP{SWP_SIZE | SWP_MOVE | SWP_SHOW,
                 h,
                 inner.xRight - inner.xLeft,
                 inner.yTop - h,
                 inner.xLeft,
                 HWND_TOP,
                 menu,
                 0,
                 0};
    inner.yTop -= h;
    ++n;
  }
  // A frame smaller than its border and menu would give negative sizes. At 10 high with the sizes
  // above, yTop falls to -14 and is raised to yBottom, 4, so the client gets height 0.
  if (inner.yTop < inner.yBottom) inner.yTop = inner.yBottom;
  if (inner.xRight < inner.xLeft) inner.xRight = inner.xLeft;
  if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
    swp[n] = SWP{SWP_SIZE | SWP_MOVE,
                 inner.yTop - inner.yBottom,
                 inner.xRight - inner.xLeft,
                 inner.yBottom,
                 inner.xLeft,
                 HWND_BOTTOM,
                 client,
                 0,
                 0};
    ++n;
  }
  // Filled in even when the frame has no client window.
  if (clientOut) *clientOut = inner;
  return n;
}

void SetIcon(Window& w, HPOINTER icon) {
  // The handle is recorded first, even if it is zero or there is no widget, so WM_QUERYICON
  // reports what was last set. A zero icon leaves the widget's picture as it was.
  if (FrameData* d = DataOf(w.hwnd)) d->icon = icon;
  if (!w.widget || !icon) return;
  w.widget->setWindowIcon(IconOf(icon));
  // The first frame's icon is the program's, for its windows without one of their own.
  if (IsDesktop(w.parent) && !qApp->property(kProgramIconProperty).toBool()) {
    QApplication::setWindowIcon(IconOf(icon));
    qApp->setProperty(kProgramIconProperty, true);
  }
}

MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (msg) {
    case WM_CREATE: {
      auto data = std::make_shared<FrameData>();
      // Without creation data the flags stay zero: no title bar, menu or accelerator table is
      // made.
      if (auto* cd = static_cast<PFRAMECDATA>(mp1)) {
        data->fcf = cd->flCreateFlags;
        data->hmod = cd->hmodResources;
        data->idResources = cd->idResources;
      }
      // Stored before the steps below because FrameWindowFlags and FrameClosable read the flags
      // from here, and treat a frame without them as untitled and not closable. The style follows
      // for the same reason: FrameWindowFlags looks for FS_DLGBORDER in it.
      w->extra = data;
      w->style |= StyleFromFlags(data->fcf);
      if (IsDesktop(w->parent)) MakeTopLevel(*w);
      if (w->widget->isWindow()) w->widget->setWindowTitle(ToQtTitle(w->text));
      if (data->fcf & FCF_MENU) {
        // A menu resource that is not found does not fail the creation; the frame has no FID_MENU
        // window then and the layout skips it.
        if (const PmMenuDef* def = PmFindMenuResource(data->hmod, data->idResources)) {
          CreateMenuFromDef(hwnd, hwnd, FID_MENU, 0x0001 /* MS_ACTIONBAR */, *def);
        }
      }
      if (data->fcf & FCF_ACCELTABLE)
        WinSetAccelTable(WinQueryAnchorBlock(hwnd), WinLoadAccelTable(0, data->hmod, data->idResources), hwnd);
      if (data->fcf & FCF_ICON) SetIcon(*w, WinLoadPointer(HWND_DESKTOP, data->hmod, data->idResources));
      return nullptr;
    }
    case WM_QUERYFRAMECTLCOUNT: return MRFROMLONG(FrameControlCount(hwnd));
    case WM_FORMATFRAME:
      return MRFROMLONG(FormatControls(hwnd, static_cast<PSWP>(mp1), static_cast<PRECTL>(mp2)));
    case WM_QUERYBORDERSIZE:
      if (auto* p = static_cast<PPOINTL>(mp1)) *p = BorderSize(*w);
      return MRFROMLONG(TRUE);
    case WM_UPDATEFRAME:
      WinFormatFrame(hwnd);
      // Looked up again because formatting sends messages, and a handler may have destroyed the
      // window.
      if (Window* again = Find(hwnd); again && again->widget) again->widget->update();
      return MRFROMLONG(TRUE);
    case WM_SIZE: WinFormatFrame(hwnd); return nullptr;
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_HELP:
      // The client's reply goes back to the sender. Without a client these messages end here and
      // do not reach WinDefWindowProc.
      if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) return WinSendMsg(client, msg, mp1, mp2);
      return nullptr;
    case WM_ACTIVATE:
      if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) WinSendMsg(client, msg, mp1, mp2);
      return nullptr;
    case WM_SYSCOMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case SC_CLOSE: {
          HWND client = WinWindowFromID(hwnd, FID_CLIENT);
          // Posted, not sent, so the closing starts only after the current message is done.
          WinPostMsg(client ? client : hwnd, WM_CLOSE, nullptr, nullptr);
          break;
        }
        case SC_MINIMIZE: w->widget->showMinimized(); break;
        case SC_MAXIMIZE: w->widget->showMaximized(); break;
        case SC_RESTORE: w->widget->showNormal(); break;
        default: break;
      }
      return nullptr;
    // The client decides whether to close. A frame without one falls to WinDefWindowProc, which
    // posts WM_QUIT.
    case WM_CLOSE:
      if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) return WinSendMsg(client, WM_CLOSE, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_PAINT: PaintBorder(hwnd, *w); return nullptr;
    case WM_SETICON: SetIcon(*w, static_cast<HPOINTER>(LONGFROMMP(mp1))); return MRFROMLONG(TRUE);
    case WM_QUERYICON:
      if (FrameData* d = DataOf(hwnd)) return MRFROMP(reinterpret_cast<void*>(d->icon));
      return nullptr;
    case WM_ERASEBACKGROUND: return MRFROMLONG(FALSE);
    case WM_TRANSLATEACCEL: {
      // The frame's own table, else the queue's; a frame inside another asks its parent.
      const HAB hab = WinQueryAnchorBlock(hwnd);
      HACCEL table = WinQueryAccelTable(hab, hwnd);
      if (!table) table = WinQueryAccelTable(hab, NULLHANDLE);
      // mp1 carries the key message itself. TRUE tells the sender that the key was used up.
      if (table && WinTranslateAccel(hab, hwnd, table, static_cast<PQMSG>(mp1))) return MRFROMLONG(TRUE);
      // A top-level frame ends the search; for a nested one WinDefWindowProc sends the message on
      // to the parent.
      if (IsDesktop(w->parent)) return MRFROMLONG(FALSE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

bool FrameClosable(const Window& frame) {
  const FrameData* d = static_cast<const FrameData*>(frame.extra.get());
  return d && (d->fcf & FCF_SYSMENU);
}

// Reads both the stored flags and the style, so the answer is right only after WM_CREATE has set
// them.
Qt::WindowFlags FrameWindowFlags(const Window& frame) {
  const FrameData* d = static_cast<const FrameData*>(frame.extra.get());
  if (!d || !(d->fcf & FCF_TITLEBAR)) return Qt::Tool | Qt::FramelessWindowHint;
  // A titled frame with a dialog border is a dialog: the desktop keeps it above its owner,
  // and it can only be closed, never minimised or maximised.
  if (frame.style & FS_DLGBORDER)
    return Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
  // CustomizeWindowHint switches off Qt's default buttons, so only those requested appear:
  // FCF_SYSMENU with FCF_MINBUTTON gives close and minimise but no maximise.
  Qt::WindowFlags f = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (d->fcf & FCF_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (d->fcf & FCF_MINBUTTON) f |= Qt::WindowMinimizeButtonHint;
  if (d->fcf & FCF_MAXBUTTON) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

// Has to run before the first WinCreateStdWindow, which creates its frame from this class.
void RegisterFrameClass() {
  WindowClass cls;
  cls.name = ClassKey(WC_FRAME);
  cls.proc = FrameProc;
  cls.style = CS_FRAME | CS_MOVENOTIFY;
  cls.cbWindowData = 8;
  RegisterClass(std::move(cls));
}

}  // namespace pm::internal

using namespace pm::internal;

// Calls FrameProc directly and not through the window, so a procedure that replaced it can hand
// messages on without getting them back.
MRESULT WinDefFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return FrameProc(hwnd, msg, mp1, mp2);
}

BOOL WinFormatFrame(HWND hwndFrame) {
  FrameData* d = DataOf(hwndFrame);
  if (!d || d->formatting) return FALSE;
  d->formatting = true;
  LONG count = LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr));
  // One entry more than announced, so the array is never empty: menu and client give 3, and a zero
  // or negative count gives 1.
  std::vector<SWP> swp(static_cast<std::size_t>(std::max<LONG>(count, 0)) + 1);
  RECTL client{};
  LONG n = LONGFROMMR(WinSendMsg(hwndFrame, WM_FORMATFRAME, MPFROMP(swp.data()), MPFROMP(&client)));
  if (n > static_cast<LONG>(swp.size())) n = static_cast<LONG>(swp.size());
  WinSetMultWindowPos(1, swp.data(), static_cast<ULONG>(std::max<LONG>(n, 0)));
  // The messages above may have destroyed the frame and its data, so the old pointer must not be
  // used.
  if ((d = DataOf(hwndFrame))) d->formatting = false;
  return TRUE;
}

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient) {
  // Cleared first so that each failing return leaves zero in it.
  if (phwndClient) *phwndClient = 0;
  FRAMECDATA fcd{};
  fcd.cb = sizeof fcd;
  fcd.flCreateFlags = pflCreateFlags ? *pflCreateFlags : 0;
  fcd.hmodResources = static_cast<USHORT>(hmod);
  fcd.idResources = static_cast<USHORT>(idResources);
  // WS_VISIBLE is held back until the end; otherwise the frame could appear before its client
  // exists and is placed.
  HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0, HWND_TOP,
                               idResources, &fcd, nullptr);
  if (!frame) return 0;
  // A class may be given as a number in pointer form: 0xffff0003 shifted by 16 gives 0xffff. Such
  // a value must not be read as a string, so this is tested before the first character is.
  bool code = (reinterpret_cast<std::uintptr_t>(pszClientClass) >> 16) == 0xffff;
  if (pszClientClass && (code || *pszClientClass)) {
    // Created with no size, which WinFormatFrame supplies later. The id FID_CLIENT is how the
    // frame finds it afterwards.
    HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flStyleClient | WS_VISIBLE, 0, 0, 0, 0,
                                  frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    if (!client) {
      WinDestroyWindow(frame);
      return 0;
    }
    // Focus given to the frame's widget goes on to the client, which is where keys are wanted.
    if (Window* f = Find(frame); f && f->widget)
      if (Window* c = Find(client); c && c->widget) f->widget->setFocusProxy(c->widget);
    if (phwndClient) *phwndClient = client;
  }
  if (fcd.flCreateFlags & FCF_SHELLPOSITION) {
    // Leaves an eighth of the desktop free on each side: 1600 by 800 gives position 200,100 and
    // size 1200 by 600.
    LONG cx = Desktop().cx, cy = Desktop().cy;
    WinSetWindowPos(frame, 0, cx / 8, cy / 8, cx * 3 / 4, cy * 3 / 4, SWP_MOVE | SWP_SIZE);
  }
  // Called directly, so that menu and client are placed even if no WM_SIZE has reached the frame.
  WinFormatFrame(frame);
  if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
  return frame;
}
