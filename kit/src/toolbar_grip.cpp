// The grip of a toolbar (its client window): dragged to move, dock and undock the toolbar,
// double-clicked to turn a floating toolbar, right double-clicked to switch bubble help.
// And the separators between its buttons.
#include "kit_internal.h"

namespace {

void PaintGrip(HWND grip) {
  HPS hps = WinBeginPaint(grip, 0, nullptr);
  RECTL r;
  WinQueryWindowRect(grip, &r);
  WinFillRect(hps, &r, kit::kPaleGray);
  POINTL p{r.xLeft + 2, r.yBottom + 2};
  GpiSetColor(hps, CLR_WHITE);
  GpiMove(hps, &p);
  POINTL topLeft{r.xLeft + 2, r.yTop - 2}, topRight{r.xRight - 2, r.yTop - 2};
  GpiLine(hps, &topLeft);
  GpiLine(hps, &topRight);
  GpiSetColor(hps, CLR_BLACK);
  POINTL bottomRight{r.xRight - 2, r.yBottom + 2};
  GpiLine(hps, &bottomRight);
  GpiLine(hps, &p);
  WinEndPaint(hps);
}

// Resizes the toolbar to its natural size with its grip under the pointer.
void PlaceGripUnderPointer(HWND toolbar, const ToolbarData& tb) {
  SIZEL size{};
  QueryToolbarSize(&size, toolbar);
  POINTL ptr;
  WinQueryPointerPos(HWND_DESKTOP, &ptr);
  LONG x, y;
  if (tb.flags & TB_VERTICAL) {
    x = ptr.x - size.cx / 2;
    y = ptr.y - size.cy + 4;
  } else {
    x = ptr.x - 4;
    y = ptr.y - size.cy / 2;
  }
  WinSetWindowPos(toolbar, 0, x, y, size.cx, size.cy, SWP_SIZE | SWP_MOVE);
}

void TurnFloating(HWND toolbar, ToolbarData& tb) {
  tb.flags ^= TB_VERTICAL;
  WinShowWindow(toolbar, FALSE);
  PlaceGripUnderPointer(toolbar, tb);
  WinShowWindow(toolbar, TRUE);
}

// The edge of the home frame the dropped rectangle lies against, or 0. Later tests win:
// bottom before right before top before left.
ULONG EdgeFor(const RECTL& rect, const ToolbarData& tb) {
  RECTL h;
  WinQueryWindowRect(tb.home, &h);
  WinMapWindowPoints(tb.home, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&h), 2);
  if (WinWindowFromID(tb.home, FID_MENU)) h.yTop -= WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  if (WinWindowFromID(tb.home, FID_TITLEBAR)) h.yTop -= WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  const LONG dx = 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  const LONG dy = 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
  auto near = [](LONG a, LONG b, LONG d) { return a >= b - d && a <= b + d; };
  ULONG edge = 0;
  if (near(rect.xLeft, h.xLeft, dx)) edge = TB_LEFT;
  if (near(rect.yTop, h.yTop, dy)) edge = TB_TOP;
  if (near(rect.xRight, h.xRight, dx)) edge = TB_RIGHT;
  if (near(rect.yBottom, h.yBottom, dy)) edge = TB_BOTTOM;
  return edge;
}

void SetBorder(HWND toolbar, ULONG border) {
  WinSetWindowBits(toolbar, QWL_STYLE, border, FS_BORDER | FS_DLGBORDER);
  WinSendMsg(toolbar, WM_UPDATEFRAME, MPFROMLONG(FCF_SIZEBORDER), nullptr);
}

void Undock(HWND toolbar, ToolbarData& tb) {
  SetBorder(toolbar, FS_DLGBORDER);
  tb.flags &= ~TB_EDGEMASK;
  WinSetParent(toolbar, HWND_DESKTOP, FALSE);
  PlaceGripUnderPointer(toolbar, tb);
}

void Dock(HWND toolbar, ToolbarData& tb, ULONG edge) {
  tb.flags |= edge;
  SetBorder(toolbar, FS_BORDER);
  // A focus inside the toolbar goes to the home frame; one elsewhere (the records) stays,
  // or the keyboard would reach nothing after the drag.
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (focus && (focus == toolbar || WinIsChild(focus, toolbar))) WinSetFocus(HWND_DESKTOP, tb.home);
  WinSetParent(toolbar, tb.home, FALSE);
  const bool column = edge == TB_LEFT || edge == TB_RIGHT;
  if (column != static_cast<bool>(tb.flags & TB_VERTICAL)) tb.flags ^= TB_VERTICAL;
  QueryToolbarSize(nullptr, toolbar);
}

// Returns false when the toolbar did not move (the press then gets default processing).
bool DragToolbar(HWND toolbar) {
  ToolbarData* before = kit::ToolbarDataOf(toolbar);
  SIZEL size{};
  QueryToolbarSize(&size, toolbar);
  RECTL rect{0, 0, size.cx, size.cy};
  if (!kit::Floating(before->flags) && (before->flags & TB_VERTICAL)) {
    // Docked as a column the frame is stretched: the buttons are at its top.
    SWP swp{};
    WinQueryWindowPos(toolbar, &swp);
    WinOffsetRect(kit::Anchor(), &rect, 0, swp.cy - size.cy);
  }
  if (TrackMove(nullptr, &rect, toolbar) != 1) return false;
  ToolbarData* tb = kit::ToolbarDataOf(toolbar);  // the tracking ran the message loop
  if (!tb) return true;
  ULONG edge = EdgeFor(rect, *tb);
  WinShowWindow(toolbar, FALSE);
  if (kit::Floating(tb->flags)) {
    if (!edge) WinSetWindowPos(toolbar, 0, rect.xLeft, rect.yBottom, 0, 0, SWP_MOVE);
  } else {
    Undock(toolbar, *tb);
  }
  if (edge) Dock(toolbar, *tb, edge);
  WinSendMsg(tb->home, WM_UPDATEFRAME, nullptr, nullptr);
  WinShowWindow(toolbar, TRUE);
  WinSetWindowPos(toolbar, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  return true;
}

}  // namespace

MRESULT EXPENTRY ToolbarGripProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND toolbar = WinQueryWindow(hwnd, QW_PARENT);
  ToolbarData* tb = kit::ToolbarDataOf(toolbar);
  if (!tb) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_ERASEBACKGROUND:
      WinFillRect(reinterpret_cast<HPS>(mp1), static_cast<PRECTL>(mp2), SYSCLR_BUTTONMIDDLE);
      return MRFROMLONG(FALSE);
    case WM_PAINT: PaintGrip(hwnd); return nullptr;
    case WM_MOUSEMOVE:
      WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_MOVE, FALSE));
      return nullptr;
    case WM_BUTTON2DBLCLK:
      if (tb->flags & TB_HINTS) tb->hintsOn = !tb->hintsOn;
      break;
    case WM_BUTTON1DBLCLK:
      if (kit::Floating(tb->flags)) TurnFloating(toolbar, *tb);
      return nullptr;
    case WM_BUTTON1DOWN:
      if (DragToolbar(toolbar)) return nullptr;
      break;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY SeparatorProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, kit::kPaleGray);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
