// The cell's client window, which is also the bar between its panes: painted raised when
// it can be moved, sunken when fixed; dragged with button 1, rotated with button 2.
#include <utility>
#include "kit_internal.h"

namespace {

bool SideBySide(const CellData& cell) { return (cell.flags & CELL_KINDMASK) == CELL_SIDEBYSIDE; }

// Two one-pixel lines fill the bar, since FormatCell gives it kBar = 2 pixels; a sunken bar has
// the same lines with the colors exchanged.
void PaintBar(HWND hwnd, const CellData& cell) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  const bool movable = !(cell.flags & CELL_FIXED);
  // The left or upper line is the light one of a raised bar.
  const LONG lightFirst = movable ? CLR_WHITE : CLR_BLACK;
  const LONG darkSecond = movable ? CLR_BLACK : CLR_WHITE;
  if (SideBySide(cell)) {
    for (LONG i = 0; i < 2; ++i) {
      POINTL top{r.xLeft + i, r.yTop}, bottom{r.xLeft + i, r.yBottom};
      GpiSetColor(hps, i == 0 ? lightFirst : darkSecond);
      GpiMove(hps, &top);
      GpiLine(hps, &bottom);
    }
  } else {
    for (LONG i = 0; i < 2; ++i) {
      POINTL left{r.xLeft, r.yBottom + i}, right{r.xRight, r.yBottom + i};
      // Window y grows upward, so i == 1 is the upper line and takes the light color of a movable
      // bar.
      GpiSetColor(hps, i == 1 ? lightFirst : darkSecond);
      GpiMove(hps, &left);
      GpiLine(hps, &right);
    }
  }
  WinEndPaint(hps);
}

void DragBar(HWND bar, HWND frame) {
  CellData* before = kit::CellDataOf(frame);
  RECTL bounds = before->area;
  // The area is kept in frame coordinates; its two corners are mapped as points to get desktop
  // coordinates.
  WinMapWindowPoints(frame, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&bounds), 2);
  RECTL rect;
  WinQueryWindowRect(bar, &rect);
  if (TrackMove(&bounds, &rect, bar) != 1) return;
  CellData* after = kit::CellDataOf(frame);  // the tracking ran the message loop
  if (!after) return;
  CellData& cell = *after;
  ULONG offset, extent;
  if (SideBySide(cell)) {
    offset = static_cast<USHORT>(rect.xLeft - bounds.xLeft);
    extent = static_cast<USHORT>(bounds.xRight - bounds.xLeft);
  } else {
    // In a stacked cell first is the lower pane, so its share counts from the bottom.
    offset = static_cast<USHORT>(rect.yBottom - bounds.yBottom);
    extent = static_cast<USHORT>(bounds.yTop - bounds.yBottom);
  }
  // Keeps the old split and avoids a division by zero.
  if (!extent) return;
  // A whole percentage, rounded down: offset 130 of 400 gives 13000 / 400 = 32. FormatCell turns
  // that back into 400 * 32 / 100 = 128 pixels, so the bar may settle slightly short of where it
  // was dropped.
  ULONG split = offset * 100 / extent;
  cell.split = split < 2 ? 2 : split > 98 ? 98 : split;
  WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
}

// Both bits are cleared before they are set crosswise: a alone becomes b, b alone becomes a, and
// both or neither stay as they were.
ULONG SwapBits(ULONG flags, ULONG a, ULONG b) {
  ULONG out = flags & ~(a | b);
  if (flags & a) out |= b;
  if (flags & b) out |= a;
  return out;
}

// a|b becomes a above b, then b|a, then b above a, then a|b again.
void Rotate(HWND frame, CellData& cell) {
  ULONG kind = cell.flags & CELL_KINDMASK;
  ULONG flags = cell.flags & ~CELL_KINDMASK;
  if (kind == CELL_SIDEBYSIDE) {
    flags |= CELL_STACKED;
    // FormatCell puts second above first in a stacked cell, so the swap is what leaves the left
    // pane on top. The way back needs none: the lower pane simply becomes the left one.
    std::swap(cell.first, cell.second);
  } else {
    flags |= CELL_SIDEBYSIDE;
  }
  flags = SwapBits(flags, CELL_HIDEFIRST, CELL_HIDESECOND);
  cell.flags = SwapBits(flags, CELL_FIXFIRST, CELL_FIXSECOND);
  WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
}

}  // namespace

MRESULT EXPENTRY CellBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND frame = WinQueryWindow(hwnd, QW_PARENT);
  CellData* cell = kit::CellDataOf(frame);
  // The frame has no record until CreateCell has called RememberCell, nor after ReleaseCell.
  if (!cell) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const bool fixed = cell->flags & CELL_FIXED;
  switch (msg) {
    case WM_ACTIVATE:
    case WM_SETFOCUS: return nullptr;
    case WM_PAINT: PaintBar(hwnd, *cell); return nullptr;
    case WM_MOUSEMOVE:
      if (fixed) break;
      // The default procedure is skipped here because it would set its own pointer again.
      WinSetPointer(HWND_DESKTOP,
                    WinQuerySysPointer(HWND_DESKTOP, SideBySide(*cell) ? SPTR_SIZEWE : SPTR_SIZENS, FALSE));
      return nullptr;
    case WM_BUTTON1DOWN:
      if (fixed) break;
      // The record can be freed while the drag runs, so cell must not be used after this call.
      DragBar(hwnd, frame);
      return nullptr;
    case WM_BUTTON2DOWN:
      if (fixed) break;
      Rotate(frame, *cell);
      return nullptr;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
