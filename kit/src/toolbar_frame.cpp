// The toolbar frame's subclass: its entries as frame controls behind the grip, the
// search among its buttons, its flags, and its release.
#include <algorithm>
#include "kit_internal.h"

namespace {

LONG FormatToolbar(HWND frame, ToolbarData& tb, PSWP swp, PRECTL client) {
  LONG n = LONGFROMMR(tb.previous(frame, WM_FORMATFRAME, swp, client));
  if (n <= 0 || !swp) return n;
  HWND grip = WinWindowFromID(frame, FID_CLIENT);
  SWP* c = nullptr;
  for (LONG i = 0; i < n; ++i)
    if (swp[i].hwnd == grip) c = &swp[i];
  if (!c) return n;
  const bool column = tb.flags & TB_VERTICAL;
  LONG p = column ? c->cy - kit::kGrip : kit::kGrip;
  LONG k = n;
  for (HWND entry : tb.buttons) {
    SWP own{};
    if (!entry || !WinQueryWindowPos(entry, &own)) continue;
    SWP& e = swp[k++];
    e = SWP{};
    e.fl = SWP_SIZE | SWP_MOVE | SWP_SHOW;
    e.cx = own.cx;
    e.cy = own.cy;
    e.hwndInsertBehind = HWND_TOP;
    e.hwnd = entry;
    if (column) {
      // Against the left edge, from the top down.
      e.x = c->x;
      e.y = c->y + p - own.cy;
      p -= own.cy;
    } else {
      // On the bottom edge, from the grip rightward.
      e.x = c->x + p;
      e.y = c->y;
      p += own.cx;
    }
  }
  if (column) {
    c->y = c->y + c->cy - kit::kGrip;
    c->cy = kit::kGrip;
  } else {
    c->cx = kit::kGrip;
  }
  return k;
}

void StopBubble(ToolbarData& tb) {
  if (tb.hintButton) WinStopTimer(kit::Anchor(), tb.hintButton, kit::kHintTimer);
  if (tb.bubble) WinDestroyWindow(tb.bubble);
  tb.bubble = 0;
}

// The buttons outlive the frame's WM_DESTROY for a moment: give them back their own
// procedure before their records go.
void ReleaseToolbar(HWND frame) {
  ToolbarData* tb = kit::ToolbarDataOf(frame);
  if (!tb) return;
  kit::ForgetToolbar(frame);
  StopBubble(*tb);
  for (ULONG i = 0; i < tb->buttons.size(); ++i) {
    HWND button = tb->buttons[i];
    if (!button || WinQueryWindowPtr(button, QWL_USER) != &tb->hints[i]) continue;
    if (reinterpret_cast<PFNWP>(WinQueryWindowPtr(button, QWP_PFNWP)) == HintButtonProc)
      WinSubclassWindow(button, tb->hints[i].previous);
    WinSetWindowPtr(button, QWL_USER, nullptr);
  }
  if (CellData* home = kit::CellDataOf(tb->home)) {
    for (ToolbarEntry** link = &home->toolbars; *link; link = &(*link)->next) {
      if ((*link)->toolbar == frame) {
        ToolbarEntry* gone = *link;
        *link = gone->next;
        delete gone;
        break;
      }
    }
  }
  delete tb;
}

// A floating toolbar goes nowhere the user cannot reach it: wherever it is moved or
// resized (dropped, turned), it stays on the work area.
void KeepFloatingOnWorkArea(HWND frame, SWP& swp) {
  if (!(swp.fl & (SWP_MOVE | SWP_SIZE))) return;
  SWP now{};
  WinQueryWindowPos(frame, &now);
  LONG x = swp.fl & SWP_MOVE ? swp.x : now.x, y = swp.fl & SWP_MOVE ? swp.y : now.y;
  const LONG cx = swp.fl & SWP_SIZE ? swp.cx : now.cx, cy = swp.fl & SWP_SIZE ? swp.cy : now.cy;
  const LONG wantX = x, wantY = y;
  kit::KeepOnWorkArea(x, y, cx, cy);
  if (x == wantX && y == wantY) return;
  swp.x = x;
  swp.y = y;
  swp.fl |= SWP_MOVE;
}

}  // namespace

namespace kit {
void KeepOnWorkArea(LONG& x, LONG& y, LONG cx, LONG cy) {
  RECTL area{};
  if (!WinQueryDesktopWorkArea(HWND_DESKTOP, &area)) return;
  // Too big for the area: its left and top edges stay in sight.
  x = std::max(std::min(x, area.xRight - cx), area.xLeft);
  y = std::min(std::max(y, area.yBottom), area.yTop - cy);
}
}  // namespace kit

MRESULT EXPENTRY ToolbarFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ToolbarData* tb = kit::ToolbarDataOf(hwnd);
  if (!tb) return WinDefFrameProc(hwnd, msg, mp1, mp2);
  PFNWP previous = tb->previous;
  switch (msg) {
    case WKM_FINDWINDOW:
      for (HWND entry : tb->buttons)
        if (entry && WinQueryWindowUShort(entry, QWS_ID) == LONGFROMMP(mp1))
          return MRFROMP(reinterpret_cast<void*>(entry));
      return nullptr;
    case WKM_QUERYTOOLBARFLAGS: return MRFROMLONG(tb->flags);
    case WM_ADJUSTWINDOWPOS: {
      MRESULT result = previous(hwnd, msg, mp1, mp2);
      if (auto* swp = static_cast<PSWP>(mp1); swp && kit::Floating(tb->flags))
        KeepFloatingOnWorkArea(hwnd, *swp);
      return result;
    }
    case WM_QUERYFRAMECTLCOUNT: return MRFROMLONG(LONGFROMMR(previous(hwnd, msg, mp1, mp2)) + tb->count);
    case WM_FORMATFRAME:
      return MRFROMLONG(FormatToolbar(hwnd, *tb, static_cast<PSWP>(mp1), static_cast<PRECTL>(mp2)));
    case WM_DESTROY: {
      MRESULT result = previous(hwnd, msg, mp1, mp2);
      ReleaseToolbar(hwnd);
      if (reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP)) == ToolbarFrameProc)
        WinSubclassWindow(hwnd, previous);
      return result;
    }
    default: return previous(hwnd, msg, mp1, mp2);
  }
}
