// The cell frame's subclass: its z-order with floating toolbars, the number of its frame
// controls, its layout, the searches through the tree, and its release.
#include <vector>
#include "kit_internal.h"

namespace {

bool Shown(const CellData& cell, HWND pane, ULONG hideFlag) { return pane && !(cell.flags & hideFlag); }

// Floating toolbars stay directly above their cell frame whenever it changes its z-order.
void KeepToolbarsAbove(const CellData& cell, PSWP swp) {
  if (!swp || !(swp->fl & SWP_ZORDER) || !cell.toolbars) return;
  HWND behind = swp->hwndInsertBehind;
  bool placed = false;
  for (ToolbarEntry* e = cell.toolbars; e; e = e->next) {
    if (!WinIsWindow(kit::Anchor(), e->toolbar) || !kit::Floating(kit::ToolbarFlags(e->toolbar))) continue;
    WinSetWindowPos(e->toolbar, behind, 0, 0, 0, 0, SWP_ZORDER);
    behind = e->toolbar;
    placed = true;
  }
  if (placed) swp->hwndInsertBehind = behind;
}

// The window manager raises an activated frame without asking it: its floating toolbars
// come back above it.
void RaiseToolbars(const CellData& cell) {
  SWP top{};
  top.fl = SWP_ZORDER;
  top.hwndInsertBehind = HWND_TOP;
  KeepToolbarsAbove(cell, &top);
}

LONG ExtraControls(const CellData& cell) {
  LONG n = 0;
  if (Shown(cell, cell.first, CELL_HIDEFIRST)) ++n;
  if (Shown(cell, cell.second, CELL_HIDESECOND)) ++n;
  for (ToolbarEntry* e = cell.toolbars; e; e = e->next)
    if (WinIsWindow(kit::Anchor(), e->toolbar) && !kit::Floating(kit::ToolbarFlags(e->toolbar))) ++n;
  return n;
}

HWND IdOrInside(HWND hwnd, ULONG id) {
  if (!hwnd) return 0;
  if (WinQueryWindowUShort(hwnd, QWS_ID) == id) return hwnd;
  return FindWindowById(hwnd, id);
}

HWND FindWindowIn(HWND frame, const CellData& cell, ULONG id) {
  for (ToolbarEntry* e = cell.toolbars; e; e = e->next)
    if (HWND found = IdOrInside(e->toolbar, id)) return found;
  if (WinQueryWindowUShort(frame, QWS_ID) == id) return frame;
  if (HWND found = IdOrInside(cell.first, id)) return found;
  return IdOrInside(cell.second, id);
}

HWND FindCellIn(HWND frame, const CellData& cell, ULONG id) {
  if (WinQueryWindowUShort(frame, QWS_ID) == id) return 0;
  for (HWND pane : {cell.first, cell.second}) {
    if (!pane) continue;
    if (WinQueryWindowUShort(pane, QWS_ID) == id) return frame;
    if (HWND found = HWNDFROMMP(WinSendMsg(pane, WKM_FINDCELL, MPFROMLONG(id), nullptr))) return found;
  }
  return 0;
}

}  // namespace

namespace kit {

void ReleaseCell(HWND frame) {
  CellData* cell = CellDataOf(frame);
  if (!cell) return;
  ForgetCell(frame);
  std::vector<HWND> floating;
  for (ToolbarEntry* e = cell->toolbars; e;) {
    ToolbarEntry* next = e->next;
    if (WinIsWindow(Anchor(), e->toolbar) && WinQueryWindow(e->toolbar, QW_PARENT) == HWND_DESKTOP)
      floating.push_back(e->toolbar);
    delete e;
    e = next;
  }
  delete cell;
  // A floating toolbar is no child of the frame; it belongs to it all the same.
  for (HWND toolbar : floating) WinDestroyWindow(toolbar);
}

}  // namespace kit

MRESULT EXPENTRY CellFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CellData* cell = kit::CellDataOf(hwnd);
  if (!cell) return WinDefFrameProc(hwnd, msg, mp1, mp2);
  PFNWP previous = cell->previous;
  switch (msg) {
    case WM_ADJUSTWINDOWPOS:
      KeepToolbarsAbove(*cell, static_cast<PSWP>(mp1));
      return previous(hwnd, msg, mp1, mp2);
    case WM_ACTIVATE:
      if (SHORT1FROMMP(mp1)) RaiseToolbars(*cell);
      return previous(hwnd, msg, mp1, mp2);
    case WM_QUERYFRAMECTLCOUNT:
      return MRFROMLONG(LONGFROMMR(previous(hwnd, msg, mp1, mp2)) + ExtraControls(*cell));
    case WM_FORMATFRAME:
      return MRFROMLONG(kit::FormatCell(hwnd, *cell, static_cast<PSWP>(mp1), static_cast<PRECTL>(mp2)));
    case WKM_FINDWINDOW: return MRFROMP(reinterpret_cast<void*>(FindWindowIn(hwnd, *cell, LONGFROMMP(mp1))));
    case WKM_FINDCELL: return MRFROMP(reinterpret_cast<void*>(FindCellIn(hwnd, *cell, LONGFROMMP(mp1))));
    case WM_DESTROY: {
      MRESULT result = previous(hwnd, msg, mp1, mp2);
      kit::ReleaseCell(hwnd);
      // The frame goes on as a plain frame while its children are destroyed.
      if (reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP)) == CellFrameProc)
        WinSubclassWindow(hwnd, previous);
      return result;
    }
    default: return previous(hwnd, msg, mp1, mp2);
  }
}
