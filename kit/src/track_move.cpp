// Moving a rectangle with the mouse: the bar of a cell, the grip of a toolbar.
#include "kit_internal.h"

LONG TrackMove(PRECTL bounds, PRECTL rect, HWND window) {
  if (!rect) return 0;
  TRACKINFO ti{};
  ti.cxBorder = ti.cyBorder = 1;
  ti.cxGrid = ti.cyGrid = 1;
  ti.cxKeyboard = ti.cyKeyboard = 1;
  ti.rclTrack = *rect;
  WinMapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&ti.rclTrack), 2);
  ti.rclBoundary = bounds ? *bounds : RECTL{-3000, -3000, 3000, 3000};
  // Minimum and maximum are the rectangle's own size: it can only be moved.
  ti.ptlMinTrackSize = POINTL{ti.rclTrack.xRight - ti.rclTrack.xLeft, ti.rclTrack.yTop - ti.rclTrack.yBottom};
  ti.ptlMaxTrackSize = ti.ptlMinTrackSize;
  ti.fs = TF_MOVE | TF_GRID | TF_ALLINBOUNDARY;
  RECTL start = ti.rclTrack;
  if (!WinTrackRect(HWND_DESKTOP, 0, &ti)) return 0;
  if (WinEqualRect(kit::Anchor(), &start, &ti.rclTrack)) return -1;
  *rect = ti.rclTrack;
  return 1;
}
